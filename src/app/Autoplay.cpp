#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/ads/AdNetwork.h"
#include "services/ads/ZuADInterstitialManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUIHomeToPlayBtn.h"
#include "ui/ZuUIResultContinueCoinBtn.h"
#include "ui/ZuUIResultContinueContainer.h"
#include "ui/ZuUIResultPanel.h"
#include "ui/ZuUIResultToHomeBtn.h"
#include "world/platform/ZuTDObstacleContainer.h"
#include "world/platform/ZuTDPlatformContainer.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDUserContainer.h"

namespace {
// The cube turns in the air, so its box reaches out up to half its diagonal.
constexpr float kCubeReach = 0.71f;
// Half the width of a wall block (a unit block scaled to 0.85).
constexpr float kBlockHalfWidth = 0.425f;
constexpr float kSpikeReach = 0.35f;
constexpr float kAirSpeed = 6.0f;  // the cube's own speed in a jump
constexpr float kChargeRate = 16.0f;
constexpr float kFullRowSpeed = 6.0f;  // walls come when the row runs at full speed
// A hole block's centre to the face of its shown neighbour: one block pitch less half a block.
constexpr float kHoleEdge = 1.0f - kBlockHalfWidth;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Height of the cube's centre `t` seconds into a jump of `charge`.
float JumpHeight(float charge, float t, float up, float down) {
    if (t <= up) {
        const float u = t / up - 1.0f;
        return 0.5f + charge * std::sqrt(std::max(0.0f, 1.0f - u * u));
    }
    const float a = std::min(1.0f, (t - up) / down);
    return 0.5f + charge + (0.0f - charge) * a * a * a;
}
}  // namespace

float Autoplay::Margin(float charge, float takeoffDistance, float holeBottom, float holeTop,
                       float rowSpeed) {
    const float p = charge / 12.0f;
    const float up = charge / Lerp(12.0f, 24.0f, p);
    const float down = charge / Lerp(12.0f, 18.0f, p);
    const float closing = kAirSpeed + rowSpeed;
    const float band = kBlockHalfWidth + kCubeReach;
    // A spike reaches out of a block's front toward the cube.
    const float frontBand = band + kSpikeReach;
    float worst = 1e9f;
    bool crossed = false;
    constexpr float dt = 1.0f / 240.0f;
    for (float t = 0.0f; t <= up + down; t += dt) {
        const float rel = takeoffDistance - closing * t;
        if (rel < -band) {
            crossed = true;
            break;
        }
        if (rel > frontBand)
            continue;
        const float y = JumpHeight(charge, t, up, down);
        worst = std::min(worst, std::min(y - kCubeReach - holeBottom, holeTop - (y + kCubeReach)));
    }
    // Landing before the wall has passed means rolling into its bottom block.
    if (!crossed && takeoffDistance - closing * (up + down) > -band)
        return -1.0f;
    return worst;
}

Autoplay::Plan Autoplay::PlanJump(float holeBottom, float holeTop, float rowSpeed,
                                  float chargeStep) {
    Plan best;
    // Only charges a whole number of frames of holding can give (at least the shortest jump).
    for (int frames = 1; frames * chargeStep <= 12.0f + 1e-3f; ++frames) {
        const float charge = std::max(1.0f, static_cast<float>(frames) * chargeStep);
        for (float d = 0.5f; d <= 30.0f; d += 0.25f) {
            const float m = Margin(charge, d, holeBottom, holeTop, rowSpeed);
            if (m > best.margin + 1e-4f)
                best = {charge, d, m};
        }
    }
    return best;
}

void Autoplay::Press(bool down) {
    engine::PointerEvent e;
    e.phase = down ? engine::PointerPhase::Down : engine::PointerPhase::Up;
    engine().input().QueuePointer(e);
    pressing_ = down;
}

void Autoplay::Update() {
    ZuGameManager* gm = ZuGameManager::Instance;
    if (!gm)
        return;
    const double now = engine().time().unscaledTime;
    if (gm->currGameState != lastState_) {
        lastState_ = gm->currGameState;
        stateSince_ = now;
        if (pressing_)
            Press(false);
        if (lastState_ == ZuGameState::HomeEnd && lowestSkill_ < highestSkill_)
            skill_ = random_.Range(lowestSkill_, highestSkill_);
    }
    switch (gm->currGameState) {
        case ZuGameState::Home:
            // The play button, after a human pause; an ad or an offer in front is dismissed
            // first, as a player would: the ad closed, the offer left with the back key.
            if (now - stateSince_ >= 0.5 && !DismissWhatCoversHome(*gm, now))
                TapWhenDue(PlayButton(), now);
            break;
        case ZuGameState::Result:
            if (now - stateSince_ >= 1.0)
                TapWhenDue(ResultChoice(*gm), now);
            break;
        case ZuGameState::Play:
            UpdatePlay();
            break;
        default:
            break;
    }
}

bool Autoplay::DismissWhatCoversHome(ZuGameManager& gm, double now) {
    if (now - lastTapAt_ < 1.0)
        return true;
    const bool adOpen =
        (ZuADInterstitialManager::Instance && ZuADInterstitialManager::Instance->isShown) ||
        (ZuADRewardVideoManager::Instance && ZuADRewardVideoManager::Instance->isShown);
    if (adOpen) {
        if (platform::AdNetwork* ads = gm.platform().adNetwork)
            ads->CloseOpenAd();
        lastTapAt_ = now;
        return true;
    }
    const ZuUIContainer* ui = ZuUIContainer::Instance;
    const ZuUIScenePanel* top = ui ? ui->GetLastShownScenePanel() : nullptr;
    if (top && ZuUIHomePanel::Instance && top != ZuUIHomePanel::Instance) {
        engine().input().QueueBackKeyUp();
        lastTapAt_ = now;
        return true;
    }
    return false;
}

engine::GameObject* Autoplay::PlayButton() const {
    if (!ZuUIHomePanel::Instance)
        return nullptr;
    auto* btn = ZuUIHomePanel::Instance->gameObject().GetComponentInChildren<ZuUIHomeToPlayBtn>();
    return btn ? &btn->gameObject() : nullptr;
}

engine::GameObject* Autoplay::ResultChoice(const ZuGameManager& gm) const {
    const ZuUIResultPanel* panel = ZuUIResultPanel::Instance;
    const ZuUIResultContinueContainer* offer = panel ? panel->continueContainer : nullptr;
    if (!offer)
        return nullptr;
    const ZuDataManager* data = ZuDataManager::Instance;
    const bool canPay = data && data->GetCurrCoin() >= data->GetContinueCoinCount();
    if (continueRuns_ && canPay && gm.continueCount < ZuGameManager::MaxContinueCount &&
        offer->coinBtn)
        return &offer->coinBtn->gameObject();
    return offer->closeBtn ? &offer->closeBtn->gameObject() : nullptr;
}

void Autoplay::TapWhenDue(engine::GameObject* target, double now) {
    // One tap, then another only if the screen has not moved on a second later (a tap that
    // met the screen block during a fade).
    if (!target || (lastTapAt_ >= stateSince_ && now - lastTapAt_ < 1.0))
        return;
    lastTapAt_ = now;
    if (pressing_)
        Press(false);
    engine::PointerEvent e;
    e.position = engine::RectTransform::CanvasRect(*target).center();
    e.phase = engine::PointerPhase::Down;
    engine().input().QueuePointer(e);
    e.phase = engine::PointerPhase::Up;
    engine().input().QueuePointer(e);
}

void Autoplay::UpdatePlay() {
    ZuTDUserContainer* user = ZuTDUserContainer::Instance;
    ZuTDObstacleContainer* wall = ZuTDObstacleContainer::Instance;
    ZuTDPlatformContainer* row = ZuTDPlatformContainer::Instance;
    if (!user || !user->character() || !wall || !row)
        return;
    ZuTDCharacter& cube = *user->character();
    if (cube.isJumping()) {
        if (pressing_)
            Press(false);
        return;
    }
    if (pressing_) {
        if (cube.jumpDistance() >= plan_.charge - 1e-3f)
            Press(false);
        return;
    }
    float wallX = 0.0f, bottom = 0.0f, top = 0.0f;
    if (!wall->GetNextHole(wallX, bottom, top))
        return;
    // From the centres of the outer hole blocks to the faces of the blocks around the hole.
    bottom -= kHoleEdge;
    top += kHoleEdge;
    if (plannedWall_ != wall->showCount) {
        plannedWall_ = wall->showCount;
        const float step = kChargeRate * static_cast<float>(engine().time().TargetFrameDuration());
        plan_ = PlanJump(bottom, top, kFullRowSpeed, step);
        // A less skilled player misjudges the charge and the moment.
        const float miss = 1.0f - skill_;
        plan_.charge = std::clamp(plan_.charge + miss * random_.Range(-2.0f, 2.0f), 1.0f, 12.0f);
        plan_.takeoffDistance += miss * random_.Range(-2.5f, 2.5f);
    }
    // Where the cube will be when the charge is complete and the release arrives.
    const double dt = engine().time().TargetFrameDuration();
    const float frames = std::ceil(plan_.charge / (kChargeRate * static_cast<float>(dt))) + 1.0f;
    const float closing = cube.rotSpeed() / 90.0f + row->columnMoveSpeed;
    const float takeoff = (wallX - cube.GetPosX()) - closing * frames * static_cast<float>(dt);
    if (takeoff <= plan_.takeoffDistance)
        Press(true);
}

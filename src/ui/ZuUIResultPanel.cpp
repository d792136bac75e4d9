/*
 * Runs the result screen from entry to exit. StartResultBeginState shows the panel, reports the
 * coins and starts the routine that brings the parts in; StartResultEndState fades the panel out,
 * stops that routine and hides the parts. Parts are found by child name in Create and may be
 * missing, so each use checks for null. The buttons ask AcceptsChoice before they act.
 */
#include "ui/ZuUIResultPanel.h"

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUIResultContinueContainer.h"
#include "ui/ZuUIResultCurrScoreContainer.h"
#include "ui/ZuUIResultGIFShareContainerBtn.h"
#include "ui/ZuUIResultLeaderboardContainer.h"

namespace {
constexpr const char* kShowChildren = "EnuShowChildren";

template <typename T>
T* Part(engine::GameObject& root, const char* name) {
    engine::GameObject* o = root.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void ZuUIResultPanel::Create() {
    // The base call comes first because it sets up canvasGroup, which the base Show and Hide use
    // unchecked.
    ZuUIScenePanel::Create();
    currScoreContainer = Part<ZuUIResultCurrScoreContainer>(gameObject(), "Curr Score Container");
    continueContainer = Part<ZuUIResultContinueContainer>(gameObject(), "Continue Container");
    leaderboardContainer =
        Part<ZuUIResultLeaderboardContainer>(gameObject(), "Leaderboard Container");
    shareBtn = Part<ZuUIResultGIFShareContainerBtn>(gameObject(), "Share Btn");
    bgImg = Part<engine::Image>(gameObject(), "Bg");
    if (currScoreContainer)
        currScoreContainer->Create();
    if (continueContainer)
        continueContainer->Create();
    if (leaderboardContainer)
        leaderboardContainer->Create();
    if (shareBtn) {
        shareBtn->Create();
        // The layout position is kept once, here, because PlaceShareBtn later moves the button
        // itself and needs a fixed value to start from.
        if (const auto* rt = shareBtn->gameObject().GetComponent<engine::RectTransform>())
            sharePosition_ = rt->anchoredPosition();
    }
}

void ZuUIResultPanel::PlaceShareBtn(bool intoLeaderboardPlace) {
    if (!shareBtn)
        return;
    auto* share = shareBtn->gameObject().GetComponent<engine::RectTransform>();
    if (!share)
        return;
    // Starting from the layout position each time keeps shifts from adding up, and brings the
    // preview back to its own place when the leaderboard shows again.
    glm::vec2 p = sharePosition_;
    const engine::RectTransform* board =
        leaderboardContainer
            ? leaderboardContainer->gameObject().GetComponent<engine::RectTransform>()
            : nullptr;
    if (intoLeaderboardPlace && board) {
        // Both lie in this panel's rectangle; the tops meet, whatever the anchors say.
        const engine::UIRect panel = engine::RectTransform::CanvasRect(gameObject());
        // Dividing by the canvas scale gives the height in the units of the positions and sizes
        // below: 1600 at scale 2 becomes 800.
        const float height = panel.size().y / panel.scale.y;
        // Height of a rectangle's top edge above the panel's bottom. With panel height 800, anchor
        // 0.5, y 100, size 200 and pivot 0.5 it is 400 + 100 + 100 = 600. It reads only anchorMin
        // and sizeDelta, so it holds for rectangles that do not stretch vertically.
        auto top = [height](const engine::RectTransform& r, float y) {
            return r.anchorMin.y * height + y + r.sizeDelta.y * (1.0f - r.pivot.y);
        };
        // Moves by the difference of the tops: board at 600 and preview at 350 raise the preview
        // by 250.
        p.y += top(*board, board->anchoredPosition().y) - top(*share, sharePosition_.y);
    }
    share->SetAnchoredPosition(p);
}

void ZuUIResultPanel::Update() {
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

void ZuUIResultPanel::Show() {
    ZuUIScenePanel::Show();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowSettingsBtn();
}

void ZuUIResultPanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
}

void ZuUIResultPanel::StartResultBeginState() {
    Show();
    if (ZuAnalyticsManager::Instance && ZuDataManager::Instance) {
        const ZuDataManager& data = *ZuDataManager::Instance;
        ZuAnalyticsManager::Instance->AddVirtualCurrency(
            "Coin", static_cast<float>(data.GetCurrCoin()),
            static_cast<float>(data.GetPlayAddCoin()), ZuAnalyticsAddVirtualCurrencyType::Play, "");
    }
    // Started under a name so that StartResultEndState can stop it by the same name.
    engine().routines().Start(this, kShowChildren, EnuShowChildren());
}

void ZuUIResultPanel::StartResultEndState() {
    Hide(true);
    // The state can end while the routine is waiting. Stopped before the parts are hidden, it
    // cannot show a later part afterwards.
    engine().routines().Stop(this, kShowChildren);
    if (currScoreContainer)
        currScoreContainer->Hide();
    if (continueContainer)
        continueContainer->Hide();
    if (leaderboardContainer)
        leaderboardContainer->Hide();
    if (shareBtn)
        shareBtn->Hide();
}

// Counted from the start, the score enters at 0 s, the continue offer at 0.3 s, the leaderboard at
// 0.6 s and the preview at 0.9 s.
engine::Routine ZuUIResultPanel::EnuShowChildren() {
    if (currScoreContainer)
        currScoreContainer->Show();
    co_await engine::WaitForSeconds(ChildShowDuration);
    if (continueContainer)
        continueContainer->Show();
    co_await engine::WaitForSeconds(ChildShowDuration);
    if (leaderboardContainer)
        leaderboardContainer->Show();
    // IsShowing has an answer for this run only after the leaderboard's Show, which may have
    // refused a short list. A missing leaderboard also frees its place.
    PlaceShareBtn(!leaderboardContainer || !leaderboardContainer->IsShowing());
    co_await engine::WaitForSeconds(ChildShowDuration);
    if (shareBtn)
        shareBtn->Show();
}

bool ZuUIResultPanel::AcceptsChoice() {
    const ZuGameManager* gm = ZuGameManager::Instance;
    // isShown turns false at the very start of Hide, so a tap during the fade-out is refused
    // whatever the game state says by then.
    if (!gm || !Instance || !Instance->isShown())
        return false;
    return gm->currGameState == ZuGameState::ResultBegin ||
           gm->currGameState == ZuGameState::Result;
}

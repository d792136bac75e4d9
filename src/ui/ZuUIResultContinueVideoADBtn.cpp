/*
 * Offers a continue for a rewarded video and keeps itself covered until one is available. Show
 * covers the button, starts its fade and, if the run still allows a video continue, starts a
 * routine that lifts the cover once a video is there. OnClick checks everything again, covers the
 * button and asks for the video; it does not resume the run itself. Hide has to stop both the
 * routine and the fade.
 */
#include "ui/ZuUIResultContinueVideoADBtn.h"

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ZuGameManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "ui/ZuUIResultPanel.h"
#include "ui/ZuUISound.h"

namespace {
constexpr const char* kCheckHasVideo = "EnuCheckHasVideo";

bool HasVideo() {
    return ZuADRewardVideoManager::Instance && ZuADRewardVideoManager::Instance->HasAd();
}
}  // namespace

void ZuUIResultContinueVideoADBtn::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup->alpha = 0.0f;
    fgGameObj = gameObject().Find("Fg");
}

void ZuUIResultContinueVideoADBtn::SetCovered(bool covered) {
    if (fgGameObj)
        fgGameObj->SetActive(covered);
}

void ZuUIResultContinueVideoADBtn::Show(float delay) {
    // Covered first, since the offer may be shown again with the cover still lifted from last
    // time.
    SetCovered(true);
    canvasGroup->alpha = 0.0f;
    engine::TweenManager& tw = engine().tweens();
    tw.Fade(*canvasGroup, 1.0f, ShowDuration).SetFrom(0.0f).SetDelay(delay);
    const ZuGameManager* gm = ZuGameManager::Instance;
    // Once either limit is reached no check is started, so the cover stays on for this showing.
    if (gm && gm->rewardVideoContinueCount < ZuGameManager::MaxRewardVideoContinueCount &&
        gm->continueCount <= ZuGameManager::MaxContinueCount - 1)
        engine().routines().Start(this, kCheckHasVideo, EnuCheckHasVideo(0.0f));
}

void ZuUIResultContinueVideoADBtn::Hide() {
    engine().routines().Stop(this, kCheckHasVideo);
    engine().tweens().CancelAll(&gameObject());
}

// Looks before it waits, so with no delay a video that is ready lifts the cover without the
// one-second pause. It ends at the first video found.
engine::Routine ZuUIResultContinueVideoADBtn::EnuCheckHasVideo(float delay) {
    if (delay > 0.0f)
        co_await engine::WaitForSeconds(delay);
    for (;;) {
        if (HasVideo()) {
            SetCovered(false);
            co_return;
        }
        co_await engine::WaitForSeconds(CheckInterval);
    }
}

void ZuUIResultContinueVideoADBtn::OnClick() {
    const ZuGameManager* gm = ZuGameManager::Instance;
    const bool used = !gm ||
                      gm->rewardVideoContinueCount >= ZuGameManager::MaxRewardVideoContinueCount ||
                      gm->continueCount >= ZuGameManager::MaxContinueCount;
    const bool covered = fgGameObj && fgGameObj->activeSelf();
    // Still invisible (its fade has not begun): a tap meant for something else starts nothing.
    const bool appearing = canvasGroup && canvasGroup->alpha > 0.0f;
    // HasVideo is asked again because the routine stopped looking once it lifted the cover. It
    // also ensures that the ad manager exists for the call below.
    if (used || covered || !appearing || !HasVideo() || !ZuUIResultPanel::AcceptsChoice()) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    // Set before the video is requested, so the button is already unavailable while it opens.
    SetCovered(true);
    // A video the network refuses to open leaves the offer as it was: the button can be
    // tapped again, and nothing is spent.
    if (!ZuADRewardVideoManager::Instance->ShowAd(true, ZuAdRewardType::Continue)) {
        SetCovered(false);
        ZuUISound::ClickWarning(engine());
        return;
    }
    ZuUISound::ClickNormal(engine());
}

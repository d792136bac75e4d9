/*
 * Shows one banner at a time through the first adapter that has one ready, and moves the
 * navigation bar to suit. showIndex carries the last choice into the next search, and shownADFrame
 * remembers whom to hide. The loaded and failed events share one named routine, so a later load
 * can cancel a pending move.
 */
#include "services/ads/ZuADBannerManager.h"

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "services/ads/ZuADVantoro.h"
#include "ui/ZuUINaviContainer.h"

void ZuADBannerManager::Start() {
    lAdFrame = {&ZuADVantoro::EnsureOn(gameObject())};
    // A random first choice spreads the banners over the networks; with one there is none.
    showIndex =
        lAdFrame.size() > 1 ? engine().random().Range(0, static_cast<int>(lAdFrame.size())) : 0;
}

bool ZuADBannerManager::HasAd() const {
    return ZuADFrame::FirstReady(lAdFrame, 0, &ZuADFrame::HasBanner) != nullptr;
}

void ZuADBannerManager::ShowAd() {
    if (ZuADFrame* frame =
            ZuADFrame::FirstReady(lAdFrame, showIndex, &ZuADFrame::HasBanner, &showIndex)) {
        frame->ShowBanner();
        shownADFrame = frame;
    }
}

void ZuADBannerManager::HideAd() {
    if (!shownADFrame)
        return;
    shownADFrame->HideBanner();
    shownADFrame = nullptr;
}

void ZuADBannerManager::OnAdLoaded() {
    // Without this stop, a failure less than a second earlier would still move the bar back after
    // the banner loaded.
    engine().routines().Stop(this, strEnuMoveUINoBannerPos);
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->MoveToBannerAdPos();
}

void ZuADBannerManager::OnAdFailedToLoad() {
    engine().routines().Start(this, strEnuMoveUINoBannerPos, EnuMoveUINoBannerPos());
}

engine::Routine ZuADBannerManager::EnuMoveUINoBannerPos() {
    co_await engine::WaitForSeconds(1.0);
    // The container is looked up after the wait, since it may have gone meanwhile.
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->MoveToNoBannerAdPos();
}

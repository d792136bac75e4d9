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
    for (ZuADFrame* frame : lAdFrame) {
        if (frame && frame->HasBanner())
            return true;
    }
    return false;
}

void ZuADBannerManager::ShowAd() {
    const int count = static_cast<int>(lAdFrame.size());
    for (int i = 0; i < count; ++i) {
        ZuADFrame* frame = lAdFrame[static_cast<size_t>((showIndex + i) % count)];
        if (frame && frame->HasBanner()) {
            showIndex = (showIndex + i) % count;
            frame->ShowBanner();
            shownADFrame = frame;
            return;
        }
    }
}

void ZuADBannerManager::HideAd() {
    if (!shownADFrame)
        return;
    shownADFrame->HideBanner();
    shownADFrame = nullptr;
}

void ZuADBannerManager::OnAdLoaded() {
    engine().routines().Stop(this, strEnuMoveUINoBannerPos);
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->MoveToBannerAdPos();
}

void ZuADBannerManager::OnAdFailedToLoad() {
    engine().routines().Start(this, strEnuMoveUINoBannerPos, EnuMoveUINoBannerPos());
}

engine::Routine ZuADBannerManager::EnuMoveUINoBannerPos() {
    co_await engine::WaitForSeconds(1.0);
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->MoveToNoBannerAdPos();
}

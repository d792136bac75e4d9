// ZuADFrame: what the ad managers ask of an ad network adapter, one operation set per ad
// format. This base has no ads: every Has... is false and everything else does nothing, so a
// format an adapter leaves out is simply never shown. A full-screen show answers whether the ad
// opened: a network may refuse it (another full-screen ad is open), and then no close follows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

class ZuADFrame : public engine::Component {
  public:
    // The network's name as analytics reports it with every ad shown or clicked.
    std::string adName = "Unknown";

    // The first adapter from `start` on (wrapping round) that `has` finds ready, with its
    // index written to `index` when given; nullptr when none is.
    static ZuADFrame* FirstReady(const std::vector<ZuADFrame*>& frames, int start,
                                 bool (ZuADFrame::*has)(), int* index = nullptr) {
        const int count = static_cast<int>(frames.size());
        for (int i = 0; i < count; ++i) {
            const int at = ((start % count) + count + i) % count;
            ZuADFrame* frame = frames[static_cast<size_t>(at)];
            if (frame && (frame->*has)()) {
                if (index)
                    *index = at;
                return frame;
            }
        }
        return nullptr;
    }

    virtual void FetchBanner() {}
    virtual bool HasBanner() { return false; }
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void FetchInterstitial() {}
    virtual bool HasInterstitial() { return false; }
    virtual bool ShowInterstitial() { return false; }
    virtual void FetchBadge() {}
    virtual bool HasBadge() { return false; }
    virtual void ShowBadge() {}
    virtual void HideBadge() {}
    virtual void FetchRewardVideo() {}
    virtual bool HasRewardVideo() { return false; }
    virtual bool ShowRewardVideo(bool /*soundEnable*/) { return false; }
    virtual void FetchNativeStatic() {}
    virtual bool HasNativeStatic() { return false; }
    virtual void ShowNativeStatic() {}
    virtual void HideNativeStatic() {}
    virtual void DestroyNativeStatic() {}
};

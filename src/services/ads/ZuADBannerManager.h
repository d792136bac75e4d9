// ZuADBannerManager: the banner ad strip. The saved-data manager adds it to "AD" at start-up;
// the game manager shows it 3 s after the splash.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuADBannerManager : public engine::Component,
                          public engine::SingleInstance<ZuADBannerManager> {
  public:
    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    virtual bool HasAd() const { return false; }
    virtual void ShowAd() {}
    virtual void HideAd() {}
    virtual void OnAdLoaded() {}
    virtual void OnAdFailedToLoad() {}
};

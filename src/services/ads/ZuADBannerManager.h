// ZuADBannerManager: the banner ad strip. The saved-data manager adds it to "AD" at start-up;
// the game manager shows it 3 s after the splash. When the banner has loaded the navigation
// bar moves out of its way; when it failed, the bar goes back to its own place 1 s later.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"

class ZuADFrame;

class ZuADBannerManager : public engine::Component,
                          public engine::SingleInstance<ZuADBannerManager> {
  public:
    static constexpr const char* strEnuMoveUINoBannerPos = "EnuMoveUINoBannerPos";

    std::vector<ZuADFrame*> lAdFrame;
    ZuADFrame* shownADFrame = nullptr;
    int showIndex = 0;

    void Awake() override { RegisterInstance(this); }
    void Start() override;
    void OnApplicationQuit() override { ClearInstance(); }

    virtual bool HasAd() const;
    virtual void ShowAd();
    virtual void HideAd();
    virtual void OnAdLoaded();
    virtual void OnAdFailedToLoad();

  private:
    engine::Routine EnuMoveUINoBannerPos();
};

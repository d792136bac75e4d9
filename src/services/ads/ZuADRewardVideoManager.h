// ZuADRewardVideoManager: rewarded videos; HasAd says whether one is ready, isShown is true
// while one covers the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuADRewardVideoManager : public engine::Component,
                               public engine::SingleInstance<ZuADRewardVideoManager> {
  public:
    bool isShown = false;

    void Awake() override { RegisterInstance(this); }
    virtual bool HasAd() const { return false; }
};

// ZuADRewardVideoManager: rewarded videos; HasAd says whether one is ready, isShown is true
// while one covers the screen, and a video watched to the end pays for its rewardType.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "game/ZuAdRewardType.h"

class ZuADRewardVideoManager : public engine::Component,
                               public engine::SingleInstance<ZuADRewardVideoManager> {
  public:
    bool isShown = false;
    bool isCompleted = false;
    ZuAdRewardType rewardType = ZuAdRewardType::None;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    virtual bool HasAd() const { return false; }
    virtual void ShowAd(bool /*soundEnable*/, ZuAdRewardType /*rewardType*/) {}
};

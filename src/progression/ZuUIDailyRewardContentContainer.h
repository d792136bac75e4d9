// ZuUIDailyRewardContentContainer: holds the three daily reward items, by reward index
// (children "Reward Content Item 0" to "2"); a missing child leaves its slot empty and every
// operation skips it.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuUIDailyRewardContentItem;

class ZuUIDailyRewardContentContainer
    : public engine::Component,
      public engine::SingleInstance<ZuUIDailyRewardContentContainer> {
  public:
    static constexpr float NoRemainingTime = 3.4028235e38f;

    std::array<ZuUIDailyRewardContentItem*, 3> arrContentItem{};

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create();
    void CalcRemainingTime();
    void Show();
    void Hide();
    // The shortest wait of the three, after recomputing each; 0 when one is ready.
    float GetSmallestDailyRewardItemRemaingTime();
    void AllowedNotification();
};

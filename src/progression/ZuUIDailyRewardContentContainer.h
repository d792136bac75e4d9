// ZuUIDailyRewardContentContainer: holds the three daily reward items, by reward index.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuUIDailyRewardContentItem;

class ZuUIDailyRewardContentContainer
    : public engine::Component,
      public engine::SingleInstance<ZuUIDailyRewardContentContainer> {
  public:
    std::array<ZuUIDailyRewardContentItem*, 3> arrContentItem{};

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
};

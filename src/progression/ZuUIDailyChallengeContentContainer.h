// ZuUIDailyChallengeContentContainer: the two challenge items of the daily challenge screen
// ("Challenge Item 0" and "1"), bound once to today's two challenge types in display order.
#pragma once

#include <array>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "progression/ZuChallengeState.h"
#include "progression/ZuChallengeType.h"

class ZuUIDailyChallengeContentItem;

class ZuUIDailyChallengeContentContainer
    : public engine::Component,
      public engine::SingleInstance<ZuUIDailyChallengeContentContainer> {
  public:
    std::array<ZuUIDailyChallengeContentItem*, 2> arrContentItem{};

    ZuUIDailyChallengeContentContainer() { dicChallengeTypeItem.reserve(2); }
    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create();
    void InitChallengeContentItem();
    // A type that is not on the screen only logs a warning.
    void SetChallengeState(ZuChallengeType type, ZuChallengeState state);
    void SetChallengeOngoingValue(ZuChallengeType type, int ongoingValue, int goalValue);

  private:
    std::unordered_map<int, ZuUIDailyChallengeContentItem*> dicChallengeTypeItem;
};

// ZuUIDailyChallengeContentItem: one of today's two challenges on the daily challenge screen:
// its description, its progress and its reward button, bound to one challenge type.
#pragma once

#include "engine/core/Component.h"
#include "progression/ZuChallengeState.h"
#include "progression/ZuChallengeType.h"

namespace engine {
class TextLabel;
}

class ZuUIDailyChallengeItemRewardBtn;
class ZuUIDailyChallengeContentItemProgress;

class ZuUIDailyChallengeContentItem : public engine::Component {
  public:
    static constexpr const char* strDescTermPrefix = "Daily Challenge ";

    ZuChallengeType challengeType = ZuChallengeType::None;
    ZuChallengeState challengeState = ZuChallengeState::None;
    engine::TextLabel* descText = nullptr;
    ZuUIDailyChallengeItemRewardBtn* rewardBtn = nullptr;
    ZuUIDailyChallengeContentItemProgress* challengeProgress = nullptr;

    void Create();
    void InitChallengeValues(ZuChallengeType type);
    void SetChallengeState(ZuChallengeState state);
    void SetChallengeOngoingValue(int ongoingValue, int goalValue);
};

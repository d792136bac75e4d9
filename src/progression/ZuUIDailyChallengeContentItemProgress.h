// ZuUIDailyChallengeContentItemProgress: the progress bar of one daily challenge, with the
// progress ("12 / ") and the goal ("50") side by side; its colours tell the challenge's state.
#pragma once

#include "engine/core/Component.h"
#include "progression/ZuChallengeState.h"
#include "progression/ZuChallengeType.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

class ZuUIDailyChallengeContentItemProgress : public engine::Component {
  public:
    engine::Image* barImg = nullptr;
    engine::TextLabel* ongoingValueText = nullptr;
    engine::TextLabel* targetValueText = nullptr;

    void Create();
    void InitChallengeValues(ZuChallengeType type);
    void SetChallengeState(ZuChallengeState state);
    // A goal of 0 or less shows an empty bar.
    void SetChallengeOngoingValue(int ongoingValue, int goalValue);
    void SetChallengeGoalValue(int goalValue);
};

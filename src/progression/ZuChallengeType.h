// ZuChallengeType: the kinds of daily challenge. The values are saved and sent, so they are fixed.
#pragma once

enum class ZuChallengeType {
    None = -1,
    ScoreDailyTotal = 0,
    ScoreDailyBest = 1,
    CoinPlayTotal = 2,
    ContinueDailyTotal = 3,
    StepDailyTotal = 4,
    PortalDailyTotal = 5,
    End = 6,
};

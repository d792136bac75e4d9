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

// The enumerator's name as written above ("ScoreDailyTotal"); the saved keys and the texts are
// built from it. "None" for anything outside the table.
inline const char* ZuChallengeTypeName(ZuChallengeType type) {
    switch (type) {
        case ZuChallengeType::ScoreDailyTotal:
            return "ScoreDailyTotal";
        case ZuChallengeType::ScoreDailyBest:
            return "ScoreDailyBest";
        case ZuChallengeType::CoinPlayTotal:
            return "CoinPlayTotal";
        case ZuChallengeType::ContinueDailyTotal:
            return "ContinueDailyTotal";
        case ZuChallengeType::StepDailyTotal:
            return "StepDailyTotal";
        case ZuChallengeType::PortalDailyTotal:
            return "PortalDailyTotal";
        case ZuChallengeType::End:
            return "End";
        case ZuChallengeType::None:
            break;
    }
    return "None";
}

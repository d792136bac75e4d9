/*
 * Turns a reward type into a fixed string for the ad trace and the analytics reports. The strings
 * are literals, so callers may keep the pointer and must not free it.
 */
#include "services/ads/ZuAdRewardTypeName.h"

const char* ZuAdRewardTypeName(ZuAdRewardType type) {
    switch (type) {
        case ZuAdRewardType::None:
            return "None";
        case ZuAdRewardType::Continue:
            return "Continue";
        case ZuAdRewardType::ShopCoin:
            return "ShopCoin";
        case ZuAdRewardType::DailyRewardDelay_0:
            return "DailyRewardDelay_0";
        case ZuAdRewardType::DailyRewardDelay_1:
            return "DailyRewardDelay_1";
        case ZuAdRewardType::DailyRewardDelay_2:
            return "DailyRewardDelay_2";
        case ZuAdRewardType::SuddenReward_0:
            return "SuddenReward_0";
        case ZuAdRewardType::SuddenReward_1:
            return "SuddenReward_1";
        case ZuAdRewardType::SuddenReward_2:
            return "SuddenReward_2";
        case ZuAdRewardType::End:
            return "End";
    }
    // With no default label, a compiler can warn when a new enumerator lacks a case.
    return "None";
}

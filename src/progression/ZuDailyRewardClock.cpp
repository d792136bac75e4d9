/*
 * Each lookup picks a data manager constant by reward index, the key builders join a prefix with
 * the index, and the wait is worked out purely from its arguments. Nothing is kept between calls.
 * To learn a wait, the start date is read first and then passed with a delay and the current time
 * to RemainingTime.
 */
#include "progression/ZuDailyRewardClock.h"

#include "game/ZuDataManager.h"

float ZuDailyRewardClock::Delay(int index) {
    switch (index) {
        case 0:
            return static_cast<float>(ZuDataManager::DailyRewardDelay_0);
        case 1:
            return static_cast<float>(ZuDataManager::DailyRewardDelay_1);
        case 2:
            return static_cast<float>(ZuDataManager::DailyRewardDelay_2);
        default:
            // A wait of 0 counts as ready once the start date is reached, so check IsValidIndex
            // before relying on this value.
            return 0.0f;
    }
}

float ZuDailyRewardClock::AdReduceTime(int index) {
    switch (index) {
        case 0:
            return static_cast<float>(ZuDataManager::DailyRewardAdReduceTime_0);
        case 1:
            return static_cast<float>(ZuDataManager::DailyRewardAdReduceTime_1);
        case 2:
            return static_cast<float>(ZuDataManager::DailyRewardAdReduceTime_2);
        default:
            return 0.0f;
    }
}

const char* ZuDailyRewardClock::AdReduceTimeText(int index) {
    switch (index) {
        case 0:
            return ZuDataManager::DailyRewardAdReduceTimeText_0;
        case 1:
            return ZuDataManager::DailyRewardAdReduceTimeText_1;
        case 2:
            return ZuDataManager::DailyRewardAdReduceTimeText_2;
        default:
            return "";
    }
}

int ZuDailyRewardClock::Coins(int index) {
    switch (index) {
        case 0:
            return ZuDataManager::DailyRewardCoinCount_0;
        case 1:
            return ZuDataManager::DailyRewardCoinCount_1;
        case 2:
            return ZuDataManager::DailyRewardCoinCount_2;
        default:
            return 0;
    }
}

ZuAdRewardType ZuDailyRewardClock::AdRewardType(int index) {
    switch (index) {
        case 0:
            return ZuAdRewardType::DailyRewardDelay_0;
        case 1:
            return ZuAdRewardType::DailyRewardDelay_1;
        case 2:
            return ZuAdRewardType::DailyRewardDelay_2;
        default:
            return ZuAdRewardType::None;
    }
}

// The index is appended unchecked, so even one outside the table yields a key. Saved dates are
// found again only through this string, so prefix and numbering must stay stable.
std::string ZuDailyRewardClock::StartDateKey(int index) {
    return ZuDataManager::strDailyRewardDatePrefix + std::to_string(index);
}

std::string ZuDailyRewardClock::TurnOnOffKey(int index) {
    return ZuDataManager::strNotiDailyRewardTurnOnOffPrefix + std::to_string(index);
}

std::string ZuDailyRewardClock::LocalIdKey(int index) {
    return ZuDataManager::strLocalNotiIdPrefix + std::to_string(index);
}

// Subtracts in double and narrows to float at the end, with no clamping. With a delay of 3600, a
// start 600 seconds ago gives 3000, and one 4000 seconds ago gives -400.
float ZuDailyRewardClock::RemainingTime(float delay, engine::DateTime start, engine::DateTime now) {
    return static_cast<float>(static_cast<double>(delay) - now.SecondsSince(start));
}

engine::DateTime ZuDailyRewardClock::StartDate(ZuDataManager& data, int index) {
    return data.GetDailyRewardStartDate(StartDateKey(index));
}

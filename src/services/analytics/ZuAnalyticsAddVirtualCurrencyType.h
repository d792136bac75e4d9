// ZuAnalyticsAddVirtualCurrencyType: why coins were earned, sent by enumerator name.
#pragma once

enum class ZuAnalyticsAddVirtualCurrencyType {
    None = -1,
    VideoADReward = 1,
    DailyReward = 2,
    DailyChallenge = 3,
    NotiReward = 4,
    Play = 5,
    End = 6,
};

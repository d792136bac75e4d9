// ZuAdRewardType: what a rewarded video pays for once it has been watched to the end.
#pragma once

enum class ZuAdRewardType : int {
    None = -1,
    Continue = 0,
    ShopCoin = 1,
    DailyRewardDelay_0 = 2,
    DailyRewardDelay_1 = 3,
    DailyRewardDelay_2 = 4,
    SuddenReward_0 = 5,
    SuddenReward_1 = 6,
    SuddenReward_2 = 7,
    End = 8,
};

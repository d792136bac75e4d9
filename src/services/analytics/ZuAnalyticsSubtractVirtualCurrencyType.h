// ZuAnalyticsSubtractVirtualCurrencyType: why coins were spent, sent by enumerator name.
#pragma once

enum class ZuAnalyticsSubtractVirtualCurrencyType {
    None = -1,
    BuyItem = 0,
    BuyCharacter = 1,
    Continue = 2,
    End = 3,
};

// ZuUIShopBuyCoinContainer: the shop's offers of coins; today one, the video button.
#pragma once

#include "engine/core/Component.h"

class ZuUIShopCoinRewardVideoBtn;

class ZuUIShopBuyCoinContainer : public engine::Component {
  public:
    ZuUIShopCoinRewardVideoBtn* rewardVideoBtn = nullptr;

    void Create();
    void Show();
    void Hide();
};

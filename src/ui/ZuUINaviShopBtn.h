// ZuUINaviShopBtn: the shop button beside the coins. It springs in and shrinks away on real
// time, shakes when coins are lacking, and opens the shop over the current screen. A Show while
// it is still shrinking away brings it back instead of letting it vanish.
#pragma once

#include "engine/tween/TweenId.h"
#include "ui/ZuUIButton.h"

class ZuUINaviShopBtn : public ZuUIButton {
  public:
    engine::TweenId uniqueIdFocusLackCoinShopBtn;

    void Show();
    void Hide();
    void FocusAniCurrentCoinLack();
    void OnClick() override;

  private:
    bool hiding_ = false;
};

// ZuUIRateUsBtn: a link button that opens the game's page in the store (a setting built from the
// bundle id). It works the same wherever a layout places it.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIRateUsBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

// ZuUIBtmMenuCharacterBtn: the bottom menu's character button; it covers the home screen with
// the character panel, which back navigation closes again.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIBtmMenuCharacterBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

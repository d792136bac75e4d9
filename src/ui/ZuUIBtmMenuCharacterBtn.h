// ZuUIBtmMenuCharacterBtn: the bottom menu's way to the skins: the home screen fades out but
// stays stacked under the character panel, so back navigation returns to it.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIBtmMenuCharacterBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

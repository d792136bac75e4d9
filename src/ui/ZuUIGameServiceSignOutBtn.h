// ZuUIGameServiceSignOutBtn: signs the player out of the game service and hides itself at
// once; the settings panel shows it again only while someone is signed in.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIGameServiceSignOutBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

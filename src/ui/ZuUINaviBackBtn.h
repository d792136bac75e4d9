// ZuUINaviBackBtn: the navigation bar's back button on sub-screens: back navigation.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUINaviBackBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

// ZuUICCLicenseBtn: a link button that opens the page of the music's Creative Commons
// Attribution 3.0 licence. It works the same wherever a layout places it.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUICCLicenseBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

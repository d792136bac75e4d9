// ZuUISettingsBtn: the navigation bar's settings button on main screens: it opens settings
// over the current screen, and refuses while settings are already shown.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUISettingsBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

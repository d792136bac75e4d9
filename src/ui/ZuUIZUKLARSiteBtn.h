// ZuUIZUKLARSiteBtn: a link button that opens the maker's website; the tap is reported to analytics
// first. It works the same wherever a layout places it.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIZUKLARSiteBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

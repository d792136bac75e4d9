// ZuUIMusicianSiteBtn: a link button that opens the musician's website.
// It works the same wherever a layout places it.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIMusicianSiteBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

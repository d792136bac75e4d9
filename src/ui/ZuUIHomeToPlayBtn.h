// ZuUIHomeToPlayBtn: the home screen's play button; a tap ends the home state, which starts
// the play states.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIHomeToPlayBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

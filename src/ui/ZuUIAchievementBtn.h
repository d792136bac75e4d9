// ZuUIAchievementBtn: shows the game service's achievements (the service signs in instead when
// it is not available). A half-dark screen block covers the view's start for 3 s of real
// time, or until the view is closed if that comes first, so the wait is visible and no second
// tap gets through.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIAchievementBtn : public ZuUIButton {
  public:
    static constexpr float BlockDuration = 3.0f;

    void OnClick() override;
};

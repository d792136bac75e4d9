// ZuUIDailyRewardNotiYesBtn: the yes button of the daily reward screen's notification prompt.
// It allows notifications, switches all three reminders on and schedules them.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIDailyRewardNotiYesBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

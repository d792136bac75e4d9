// ZuUILeaderboardBtn: shows the game service's own leaderboard screen.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUILeaderboardBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

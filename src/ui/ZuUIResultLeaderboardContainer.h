// ZuUIResultLeaderboardContainer: the result screen's block with this week's top three. The
// game-service manager asks it to show the list again each time a fresh top three is stored.
#pragma once

#include "engine/core/Component.h"

class ZuUIResultLeaderboardContainer : public engine::Component {
  public:
    virtual void UpdateItemData() {}
};

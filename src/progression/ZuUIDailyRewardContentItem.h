// ZuUIDailyRewardContentItem: one of the three daily rewards on the daily reward screen.
#pragma once

#include "engine/core/Component.h"

class ZuUIDailyRewardContentItem : public engine::Component {
  public:
    int itemIndex = 0;

    // A rewarded video for this reward has been watched to the end.
    virtual void DidCompleteRewardVideoAD() {}
};

// ZuUISuddenRewardAdVideoBtn: the sudden offer's one video. A tap covers it ("Fg") for the rest
// of the offer, however often the offer is shown again, and asks for the video that pays the
// amount shown; taps while covered are refused. Only a new offer uncovers it, or a video that
// did not open (the warning click), which leaves the offer unused.
#pragma once

#include "game/ZuAdRewardType.h"
#include "ui/ZuUIButton.h"

namespace engine {
class GameObject;
}

class ZuUISuddenRewardAdVideoBtn : public ZuUIButton {
  public:
    engine::GameObject* fgGameObj = nullptr;
    // The coin videos watched when the offer was made: the video pays the amount shown.
    int offerWatchCount = 0;

    void Create();
    void NewOffer();
    void OnClick() override;
    // The reward type for the coin videos watched since launch.
    static ZuAdRewardType RewardTypeFor(int watchCount);
};

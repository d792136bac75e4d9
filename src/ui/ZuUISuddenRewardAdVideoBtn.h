// ZuUISuddenRewardAdVideoBtn: the sudden offer's one video. A tap covers it ("Fg") for the rest
// of the offer and asks for the video that pays the amount shown; taps while covered are
// refused.
#pragma once

#include "game/ZuAdRewardType.h"
#include "ui/ZuUIButton.h"

namespace engine {
class GameObject;
}

class ZuUISuddenRewardAdVideoBtn : public ZuUIButton {
  public:
    engine::GameObject* fgGameObj = nullptr;

    void Create();
    void Show();
    void OnClick() override;
    // The reward type for the coin videos watched since launch.
    static ZuAdRewardType RewardTypeFor(int watchCount);
};

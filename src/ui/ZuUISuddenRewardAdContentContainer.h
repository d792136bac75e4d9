// ZuUISuddenRewardAdContentContainer: the sudden offer's content: the amount for the coin
// videos watched since launch ("+ 40", "+ 50", "+ 60"), the glow behind it and the video
// button, available again each time the offer is shown.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TextLabel;
}
class ZuUIFocusEffectBg;
class ZuUISuddenRewardAdVideoBtn;

class ZuUISuddenRewardAdContentContainer : public engine::Component {
  public:
    engine::TextLabel* rewardCoinAmountText = nullptr;
    ZuUIFocusEffectBg* coinFocusEffectBg = nullptr;
    ZuUISuddenRewardAdVideoBtn* videoBtn = nullptr;

    void Create();
    void Show();
    void Hide();
};

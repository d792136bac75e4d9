// ZuUISuddenRewardAdContentContainer: the sudden offer's content: the amount for the coin
// videos watched when the offer was made ("+ 40", "+ 50", "+ 60"), the glow behind it and the
// video button, available once per offer: showing the offer again does not re-arm it.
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
    // A new offer: the amount for the videos watched so far, the video button available.
    void NewOffer();
    void Show();
    void Hide();
};

// ZuUIResultContinueContainer: the continue offer on the result screen: how many of the run's
// continues are used, the coin button with its price, the video button and the button back
// home. It springs in, and its three buttons fade in one after the other, 0.3 s apart.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}
class ZuUIResultContinueTitleBar;
class ZuUIResultContinueCoinBtn;
class ZuUIResultContinueVideoADBtn;
class ZuUIResultToHomeBtn;

class ZuUIResultContinueContainer : public engine::Component {
  public:
    static constexpr float ShowDuration = 0.3f;
    static constexpr float ChildShowDuration = 0.3f;

    engine::CanvasGroup* canvasGroup = nullptr;
    ZuUIResultContinueTitleBar* titleBar = nullptr;
    ZuUIResultContinueCoinBtn* coinBtn = nullptr;
    ZuUIResultContinueVideoADBtn* rewardVideoBtn = nullptr;
    ZuUIResultToHomeBtn* closeBtn = nullptr;

    void Create();
    void Show();
    void Hide();
};

// ZuUIResultContinueCoinBtn: continues the run for coins at the current price (100, then 100
// more for every coin continue of the run). It is covered once five continues are used; a tap
// that is covered, comes before the button has begun to fade in, or lacks coins is refused
// with the warning click, the coin counter flashes for lacking coins, and nothing is paid.
#pragma once

#include "ui/ZuUIButton.h"

namespace engine {
class CanvasGroup;
class GameObject;
class TextLabel;
}  // namespace engine

class ZuUIResultContinueCoinBtn : public ZuUIButton {
  public:
    static constexpr float ShowDuration = 0.3f;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::TextLabel* coinAmountText = nullptr;
    // The cover: while it is active the button is unavailable.
    engine::GameObject* fgGameObj = nullptr;

    void Create();
    void Show(float delay);
    void Hide();
    void OnClick() override;
};

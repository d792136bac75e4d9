// ZuUIResultToHomeBtn: leaves the result screen for the home screen. It names the home state
// as the next one itself, since a continue earlier in the run left the play state reserved.
#pragma once

#include "ui/ZuUIButton.h"

namespace engine {
class CanvasGroup;
}

class ZuUIResultToHomeBtn : public ZuUIButton {
  public:
    static constexpr float ShowDuration = 0.3f;

    engine::CanvasGroup* canvasGroup = nullptr;

    void Create();
    void Show(float delay);
    void Hide();
    void OnClick() override;
};

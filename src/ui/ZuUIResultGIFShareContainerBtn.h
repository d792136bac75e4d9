// ZuUIResultGIFShareContainerBtn: the large preview of the run's GIF on the result screen. It
// stays invisible until the recorder has given its image a picture, then springs in and
// shakes now and then (every 3 to 20 s); a tap shares the GIF through the system share sheet.
// Hiding clears the picture, so each result screen waits for its own run's GIF.
#pragma once

#include "engine/routine/Routine.h"
#include "ui/ZuUIButton.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine
namespace platform {
class GifRecorder;
}

class ZuUIResultGIFShareContainerBtn : public ZuUIButton {
  public:
    static constexpr float PreviewCheckInterval = 0.1f;
    static constexpr float ShowDuration = 0.3f;
    static constexpr float MinShakeInterval = 3.0f;
    static constexpr float MaxShakeInterval = 20.0f;
    static constexpr float ShakeDuration = 0.2f;
    // How far the shake curve swings the button, in degrees.
    static constexpr float ShakeAngle = 10.0f;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Image* img = nullptr;

    void Create();
    void Show();
    void Hide();
    void OnClick() override;
    void OnDestroy() override;

  private:
    engine::Routine EnuShow();
    platform::GifRecorder* recorder_ = nullptr;
};

// ZuUIResultContinueVideoADBtn: continues the run once per run for a rewarded video. It stays
// covered until a video is ready (checked every second while the offer is up) and covers
// itself again when tapped, so a second tap is refused; a tap before it has begun to fade in
// is refused too. The run resumes only when the video has been watched to the end. A video the
// network refuses to open uncovers it again with the warning click.
#pragma once

#include "engine/routine/Routine.h"
#include "ui/ZuUIButton.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

class ZuUIResultContinueVideoADBtn : public ZuUIButton {
  public:
    static constexpr float ShowDuration = 0.3f;
    static constexpr float CheckInterval = 1.0f;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::GameObject* fgGameObj = nullptr;

    void Create();
    void Show(float delay);
    void Hide();
    void OnClick() override;

  private:
    engine::Routine EnuCheckHasVideo(float delay);
    void SetCovered(bool covered);
};

// ZuUIScenePanel: the base of every full-screen panel. Show fades the whole panel in over
// 0.3 s behind a transparent screen block and pushes it on the stack of shown panels; Hide
// fades it out, optionally leaving it stacked (covered by a sub-screen), and deactivates it at
// the end. Fades run on real time by default, so they work while the game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenId.h"

namespace engine {
class CanvasGroup;
}

class ZuUIScenePanel : public engine::Component {
  public:
    engine::CanvasGroup* canvasGroup = nullptr;
    bool ignoreTimeScale = true;

    // True from the start of Show to the start of Hide.
    bool isShown() const { return isShown_; }

    virtual void Create();
    virtual void Show();
    virtual void OnFinishShow() {}
    virtual void Hide(bool removeShownScenePanelStack);
    virtual void OnFinishHide() {}

  private:
    void SetAlpha(float a);
    bool isShown_ = false;
};

// ZuUISettingsPanel: the settings screen. The game is paused (time scale 0, no pause overlay)
// from the moment it starts showing until its fade-out has ended; its own fades run on real
// time. Its background is black at 0.9 every frame.
#pragma once

#include "engine/core/SingleInstance.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class Image;
class GameObject;
}  // namespace engine

class ZuUISettingsPanel : public ZuUIScenePanel, public engine::SingleInstance<ZuUISettingsPanel> {
  public:
    engine::Image* bgImg = nullptr;
    engine::GameObject* gameServiceSignOutBtnObj = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void Update() override;

    void Create() override;
    void Show() override;
    void OnFinishHide() override;
};

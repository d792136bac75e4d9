// ZuUIDailyRewardPanel: the daily reward screen, opened from the bottom menu over the home
// screen. It shows the three rewards and, until the player has allowed notifications, the
// prompt that asks for them. Its background follows the sky every frame.
#pragma once

#include "engine/core/SingleInstance.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class ZuUIDailyRewardPanel : public ZuUIScenePanel,
                             public engine::SingleInstance<ZuUIDailyRewardPanel> {
  public:
    engine::Image* bgImg = nullptr;
    engine::GameObject* notiPermissionContainerObj = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void Update() override;

    void Create() override;
    void StartHomeBeginState();
    void Show() override;
    void Hide(bool removeShownScenePanelStack) override;
    void HideNotificationPermission();
};

// ZuUIShopPanel: the coin shop, opened from the navigation bar's shop button, which it hides
// while shown, with a video for coins. Its background follows the sky every frame.
#pragma once

#include "engine/core/SingleInstance.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class Image;
}
class ZuUIShopBuyCoinContainer;

class ZuUIShopPanel : public ZuUIScenePanel, public engine::SingleInstance<ZuUIShopPanel> {
  public:
    engine::Image* bgImg = nullptr;
    ZuUIShopBuyCoinContainer* buyCoinContainer = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void Update() override;

    void Create() override;
    void Show() override;
    void Hide(bool removeShownScenePanelStack) override;
};

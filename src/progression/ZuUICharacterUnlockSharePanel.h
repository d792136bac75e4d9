// ZuUICharacterUnlockSharePanel: shows a newly bought skin and offers to share the news. Back
// navigation from it returns to the character panel.
#pragma once

#include "engine/core/SingleInstance.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class Image;
struct Texture;
}  // namespace engine
class ZuUICharacterUnlockShareContentContainer;

class ZuUICharacterUnlockSharePanel : public ZuUIScenePanel,
                                      public engine::SingleInstance<ZuUICharacterUnlockSharePanel> {
  public:
    engine::Image* bgImg = nullptr;
    ZuUICharacterUnlockShareContentContainer* contentContainer = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void Update() override;

    void Create() override;
    using ZuUIScenePanel::Show;
    void Show(const engine::Texture* sprite);
    void Hide(bool removeShownScenePanelStack) override;
};

// ZuUICharacterBuyConfirmPanel: asks whether to buy the skin of a catalogue button the player
// does not own yet; it keeps that button from Show until the next Show.
#pragma once

#include "engine/core/SingleInstance.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class Image;
}
class ZuUICharacterBuyConfirmContentContainer;
class ZuUICharacterItemBtn;

class ZuUICharacterBuyConfirmPanel : public ZuUIScenePanel,
                                     public engine::SingleInstance<ZuUICharacterBuyConfirmPanel> {
  public:
    engine::Image* bgImg = nullptr;
    ZuUICharacterBuyConfirmContentContainer* contentContainer = nullptr;
    ZuUICharacterItemBtn* selectedItemBtn = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void Update() override;

    void Create() override;
    using ZuUIScenePanel::Show;
    void Show(ZuUICharacterItemBtn* itemBtn);
    void Hide(bool removeShownScenePanelStack) override;
};

// ZuUISuddenRewardAdPanel: the coin offer for a video that may greet the player back home
// (40, 50, then 60 coins), one video per offer however often back navigation shows it again;
// the player leaves it with back. Its background follows the sky every frame.
#pragma once

#include "engine/core/SingleInstance.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class Image;
}
class ZuUISuddenRewardAdContentContainer;

class ZuUISuddenRewardAdPanel : public ZuUIScenePanel,
                                public engine::SingleInstance<ZuUISuddenRewardAdPanel> {
  public:
    engine::Image* bgImg = nullptr;
    ZuUISuddenRewardAdContentContainer* contentContainer = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void Update() override;

    void Create() override;
    // Makes a new offer: its amount and an available video button; then Show().
    void ShowOffer();
    // Shows the offer as it stands (also when back navigation returns to it).
    void Show() override;
    void Hide(bool removeShownScenePanelStack) override;
    // The amount for the coin videos watched since launch.
    static int CoinAmountFor(int watchCount);
};

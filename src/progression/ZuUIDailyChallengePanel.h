// ZuUIDailyChallengePanel: the daily challenge screen: today's two challenges and the clock to
// the next ones. Complete, and not created by the game while the challenges are switched off.
#pragma once

#include "engine/core/SingleInstance.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class Image;
}

class ZuUIDailyChallengeNextContainer;

class ZuUIDailyChallengePanel : public ZuUIScenePanel,
                                public engine::SingleInstance<ZuUIDailyChallengePanel> {
  public:
    engine::Image* bgImg = nullptr;
    ZuUIDailyChallengeNextContainer* nextContainer = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void Update() override;

    void Create() override;
    void Show() override;
    void Hide(bool removeShownScenePanelStack) override;
};

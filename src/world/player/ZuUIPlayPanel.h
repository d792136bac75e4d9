// ZuUIPlayPanel: the play screen, shown from the start to the end of every play (a continued
// one too), with the play area and the pause overlay hidden at creation. Its fades run on real
// time, so the panel works while the game is paused.
#pragma once

#include "engine/core/SingleInstance.h"
#include "ui/ZuUIScenePanel.h"

class ZuUIPlayPanel : public ZuUIScenePanel, public engine::SingleInstance<ZuUIPlayPanel> {
  public:
    ZuUIPlayPanel() { ignoreTimeScale = true; }

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create() override;
    void Show() override;
    void Hide(bool removeShownScenePanelStack) override;
    void StartPlayBeginState();
    void StartPlayEndState();
};

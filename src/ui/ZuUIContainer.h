// ZuUIContainer: the root of the screen UI. It creates every panel at start in a fixed order,
// relays the game-state changes to the screen parts, keeps the stack of shown panels (last is
// in front; a panel is in it at most once) that back navigation walks, and hands out the
// panels' background colour. Parts that do not exist are skipped.
#pragma once

#include <list>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuUIScenePanel;

class ZuUIContainer : public engine::Component, public engine::SingleInstance<ZuUIContainer> {
  public:
    glm::vec4 uiPanelBgColor{0.0f, 0.0f, 0.0f, 0.9f};

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    virtual void Create();
    virtual void StartHomeBeginState();
    virtual void StartHomeEndState();
    virtual void StartPlayBeginState();
    virtual void StartPlayEndState();
    virtual void StartResultBeginState();
    virtual void StartResultEndState();

    glm::vec4 GetPanelBgColor();
    glm::vec4 GetSettingsBgColor();

    void AddShownScenePanel(ZuUIScenePanel* panel);
    void RemoveShownScenePanel(ZuUIScenePanel* panel);
    ZuUIScenePanel* GetLastShownScenePanel() const;
    bool ContainsShownScenePanel(const ZuUIScenePanel* panel) const;
    virtual void ShowLastShownScenePanel();
    virtual void HideLastShownScenePanel(bool removeShownScenePanelStack);
    virtual int GetShownScenePanelCount() const {
        return static_cast<int>(llShownScenePanel.size());
    }
    void LogShownScenePanelStacks();
    const std::list<ZuUIScenePanel*>& shownScenePanels() const { return llShownScenePanel; }

  private:
    std::list<ZuUIScenePanel*> llShownScenePanel;
};

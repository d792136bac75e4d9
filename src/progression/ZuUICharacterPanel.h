// ZuUICharacterPanel: the screen on which the player dresses the cube. It owns the four tabs,
// knows which tab's skins the grid shows (opened) and which tab the worn skin came from
// (selected), and hands out prices. Every skin costs the same.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/ZuCharacterTextureType.h"
#include "ui/ZuUIScenePanel.h"

namespace engine {
class Image;
}
class ZuUICharacterTab;

class ZuUICharacterPanel : public ZuUIScenePanel,
                           public engine::SingleInstance<ZuUICharacterPanel> {
  public:
    engine::Image* bgImg = nullptr;
    ZuUICharacterTab* patternTab = nullptr;
    ZuUICharacterTab* faceTab = nullptr;
    ZuUICharacterTab* flagTab = nullptr;
    ZuUICharacterTab* poleTab = nullptr;
    ZuUICharacterTab* selectedCharacterTab = nullptr;
    ZuUICharacterTab* openedCharacterTab = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }
    void Update() override;

    void Create() override;
    void Show() override;

    int GetCharacterPrice(ZuCharacterTextureType characterType);
    int GetOpenedTabCharacterPrice();
    // The kind the grid shows; None before creation.
    ZuCharacterTextureType GetOpenedCharacterTextureType() const;
    void AddPurchasedItemCountText();
    bool SetOpenedCharacterTab(ZuUICharacterTab* tab);
    void SelectedItemBtn();

  private:
    ZuUICharacterTab* FindTab(const char* name, ZuCharacterTextureType type);
};

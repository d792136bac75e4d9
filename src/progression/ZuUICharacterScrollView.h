// ZuUICharacterScrollView: the skin catalogue and its grid. At creation it reads the catalogue
// from the skin folders (Pattern, Face, Flag, Pole, in that order), notes what the player
// owns, sizes the grid to the screen and fills its pool of buttons once; showing a kind then
// only reuses those buttons. The grid is sized again whenever the screen's size changes (a
// resized window, a turned phone), before the next frame is drawn. The current choices are
// saved whenever a button is chosen.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "game/ZuCharacterTextureType.h"
#include "progression/ZuCharacterTextureData.h"

namespace engine {
class GridLayout;
struct Texture;
}  // namespace engine
class ZuUICharacterItemBtn;

class ZuUICharacterScrollView : public engine::Component,
                                public engine::SingleInstance<ZuUICharacterScrollView> {
  public:
    static constexpr const char* FaceFolderName = "Face";
    static constexpr const char* FlagFolderName = "Flag";
    static constexpr const char* PatternFolderName = "Pattern";
    static constexpr const char* PoleFolderName = "Pole";
    static constexpr const char* strCharacterTextureRoot = "Textures/Character/";
    // Lists every folder's images in catalogue order with their sizes (generated with them).
    static constexpr const char* strCatalogueIndexPath = "Textures/Character/Catalogue";
    static constexpr const char* strItemBtnPrefabPath = "Prefabs/UI/Character Item Btn";
    // The grid's width on the reference canvas at which a fourth column fits.
    static constexpr float FourColumnMinWidth = 1152.0f;

    struct GridMetrics {
        float width = 0.0f;  // W: the grid's share of the canvas
        int columns = 3;
        float spacing = 0.0f;
        float cellSize = 0.0f;
    };
    static GridMetrics ComputeGridMetrics(int screenWidth, int screenHeight);

    std::vector<ZuUICharacterItemBtn*> arrItemBtn;
    ZuUICharacterItemBtn* selectedItemBtn = nullptr;
    std::unordered_map<std::string, ZuCharacterTextureData> dicCharacterTextureData;
    std::vector<std::string> arrPatternCharacterName;
    std::vector<std::string> arrFaceCharacterName;
    std::vector<std::string> arrFlagCharacterName;
    std::vector<std::string> arrPoleName;
    engine::GridLayout* gridLayout = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create();
    // Sizes the grid again when the screen is no longer the size it was laid out for.
    void Update() override { FollowScreenSize(); }
    void Show(ZuCharacterTextureType characterTextureType);
    void SetSelectedItem(ZuUICharacterItemBtn* itemBtn, bool isJustPurchased);
    // The images of the saved current character and pole; nullptr when the saved name is no
    // catalogue item.
    const engine::Texture* GetSelectedCharacterTexture2D() const;
    const engine::Texture* GetSelectedPoleTexture2D() const;

    const ZuCharacterTextureData* FindCharacterTextureData(const std::string& name) const;
    const std::vector<std::string>* GetCharacterNames(ZuCharacterTextureType type) const;

  private:
    struct CatalogueImage {
        std::string name;
        int width = 0;
        int height = 0;
    };
    // A folder's images in catalogue order: from the generated index, else the folder's files.
    std::vector<CatalogueImage> LoadFolder(const char* folderName) const;
    void FollowScreenSize();
    // Columns, cells and spacing for the device's screen now; the content as wide as the grid
    // and as tall as the largest folder's rows.
    void LayOutGrid();

    engine::GameObject* content_ = nullptr;
    size_t largestFolder_ = 0;
    // The screen the grid was last laid out for.
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;

    // The kind the grid was last scrolled for.
    ZuCharacterTextureType scrolledType_ = ZuCharacterTextureType::None;
};

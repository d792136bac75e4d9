/*
 * Turns the skin folders into a catalogue keyed by name and shows one kind at a time through a
 * fixed pool of cells. Create loads the folders, lays out the grid, builds the pool and then fills
 * the records, the ordered name lists and the tab counts. Show walks one name list, looks up each
 * record and hands it to the cell at the same position. Cells hold pointers into the records, so
 * the map must stay filled as long as they are in use. The saved names in the data manager decide
 * which cell is marked and which textures the getters return.
 */
#include "progression/ZuUICharacterScrollView.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ZuDataManager.h"
#include "progression/ZuUICharacterItemBtn.h"
#include "progression/ZuUICharacterPanel.h"
#include "progression/ZuUICharacterTab.h"

// Scales the screen's width to a height of 1920 and takes 90 percent of it. If the canvas limit
// does not cut in, 1080 by 1920 gives a width of 972, three columns, spacing 32.4 and cells of
// 302.4; 1536 by 2048 gives 1296, four columns, spacing 32.4 and cells of 299.7. A zero or
// negative screen size returns a width of 0, which LayOutGrid takes as a sign to leave the grid
// alone.
ZuUICharacterScrollView::GridMetrics ZuUICharacterScrollView::ComputeGridMetrics(int screenWidth,
                                                                                 int screenHeight) {
    GridMetrics m;
    if (screenWidth <= 0 || screenHeight <= 0)
        return m;
    m.width = static_cast<float>(screenWidth) * 1920.0f / static_cast<float>(screenHeight) * 0.9f;
    // Never wider than the canvas leaves (a landscape window's column).
    m.width = std::min(m.width, engine::Canvas::Fit(screenWidth, screenHeight).size.x * 0.9f);
    m.columns = m.width < FourColumnMinWidth ? 3 : 4;
    m.spacing = m.width / static_cast<float>(m.columns) * 0.1f;
    // Only the gaps between columns are subtracted, one fewer than the columns, so cells and gaps
    // together fill the width exactly.
    m.cellSize =
        (m.width - m.spacing * static_cast<float>(m.columns - 1)) / static_cast<float>(m.columns);
    return m;
}

std::vector<ZuUICharacterScrollView::CatalogueImage> ZuUICharacterScrollView::LoadFolder(
    const char* folderName) const {
    std::vector<CatalogueImage> images;
    engine::Resources& res = engine().resources();
    // The index wins as soon as it names the folder, even if its list is empty. A folder it does
    // not name falls through to the file listing below.
    if (res.Locate(strCatalogueIndexPath, {".json"})) {
        const nlohmann::json* index = res.LoadTemplate(strCatalogueIndexPath);
        if (index && index->contains("folders") && (*index)["folders"].contains(folderName)) {
            for (const nlohmann::json& item : (*index)["folders"][folderName]) {
                // An entry without a text name is skipped, while a missing width or height merely
                // becomes 0.
                if (!item.is_object() || !item.contains("name") || !item["name"].is_string())
                    continue;
                images.push_back({item["name"].get<std::string>(), item.value("width", 0),
                                  item.value("height", 0)});
            }
            return images;
        }
    }
    // Without an index (hand-made images), the folder's files in name order.
    const std::string folder = std::string(strCharacterTextureRoot) + folderName;
    for (std::string& name : res.List(folder, ".png"))
        images.push_back({std::move(name), 0, 0});
    return images;
}

// Needs the panel's tabs to be in place for the counts to appear. Without a content object it
// stops before anything is loaded, leaving an empty catalogue and no cells.
void ZuUICharacterScrollView::Create() {
    engine::GameObject* content = gameObject().Find("Viewport/Content");
    if (!content) {
        engine().log().Error(
            "ZuUICharacterScrollView/Create() \"Viewport/Content\" is missing "
            "under \"{}\"",
            gameObject().Path());
        return;
    }
    content_ = content;
    gridLayout = content->GetComponent<engine::GridLayout>();

    // Ties each kind to its folder, its name list and its tab, so that one loop can serve all
    // four. The position in this table also indexes the loaded folders.
    struct Kind {
        ZuCharacterTextureType type;
        const char* folder;
        std::vector<std::string>* names;
        ZuUICharacterTab* tab;
    };
    ZuUICharacterPanel* panel = ZuUICharacterPanel::Instance;
    const Kind kinds[] = {
        {ZuCharacterTextureType::Pattern, PatternFolderName, &arrPatternCharacterName,
         panel ? panel->patternTab : nullptr},
        {ZuCharacterTextureType::Face, FaceFolderName, &arrFaceCharacterName,
         panel ? panel->faceTab : nullptr},
        {ZuCharacterTextureType::Flag, FlagFolderName, &arrFlagCharacterName,
         panel ? panel->flagTab : nullptr},
        {ZuCharacterTextureType::Pole, PoleFolderName, &arrPoleName,
         panel ? panel->poleTab : nullptr},
    };
    std::vector<CatalogueImage> folders[4];
    size_t total = 0, largest = 0;
    // All folders are read before any cell is made, because the pool and the content height depend
    // on the largest of them.
    for (int k = 0; k < 4; ++k) {
        folders[k] = LoadFolder(kinds[k].folder);
        total += folders[k].size();
        largest = std::max(largest, folders[k].size());
    }

    largestFolder_ = largest;
    LayOutGrid();

    // The pool: as many buttons as the largest folder has images, made once.
    arrItemBtn.clear();
    arrItemBtn.reserve(largest);
    for (size_t i = 0; i < largest; ++i) {
        engine::GameObject* object =
            engine().resources().Instantiate(strItemBtnPrefabPath, content);
        ZuUICharacterItemBtn* btn = object ? object->GetComponent<ZuUICharacterItemBtn>() : nullptr;
        // A prefab that cannot be used ends the pool early. Show stops at the pool's size, so the
        // remaining skins are not displayed but nothing is read past the end.
        if (!btn)
            break;
        btn->Create();
        btn->Hide();
        arrItemBtn.push_back(btn);
    }

    dicCharacterTextureData.clear();
    dicCharacterTextureData.reserve(total);
    ZuDataManager* data = ZuDataManager::Instance;
    for (int k = 0; k < 4; ++k) {
        const Kind& kind = kinds[k];
        kind.names->clear();
        kind.names->reserve(folders[k].size());
        int owned = 0;
        for (const CatalogueImage& image : folders[k]) {
            // The key has no separator but the path does: image "X" in folder Face is keyed
            // "FaceX" and loaded from "Textures/Character/Face/X". The panel relies on this prefix
            // to find the tab of a saved character.
            std::string name = std::string(kind.folder) + image.name;
            ZuCharacterTextureData record;
            record.characterTextureType = kind.type;
            record.sprite.path =
                std::string(strCharacterTextureRoot) + kind.folder + "/" + image.name;
            record.sprite.width = image.width;
            record.sprite.height = image.height;
            record.isPurchased = data && data->IsCharacterPurchased(name);
            if (record.isPurchased)
                ++owned;
            // The first record of a name is kept. A repeated name is left out of the list too, so
            // every listed name has one record and is shown once.
            if (!dicCharacterTextureData.emplace(name, std::move(record)).second) {
                engine().log().Warning("ZuUICharacterScrollView/Create() '{}' is listed twice",
                                       name);
                continue;
            }
            kind.names->push_back(std::move(name));
        }
        if (kind.tab)
            kind.tab->SetItemCountText(owned, static_cast<int>(kind.names->size()));
    }
}

// Compares against the last laid out size, so the call costs little on frames where nothing
// changed.
void ZuUICharacterScrollView::FollowScreenSize() {
    const engine::DeviceInfo& d = engine().device();
    if (content_ && (d.screenWidth != laidOutWidth_ || d.screenHeight != laidOutHeight_))
        LayOutGrid();
}

void ZuUICharacterScrollView::LayOutGrid() {
    if (!content_)
        return;
    const engine::DeviceInfo& d = engine().device();
    // The size is noted before the metrics are checked, so an unusable one is not tried again on
    // every frame.
    laidOutWidth_ = d.screenWidth;
    laidOutHeight_ = d.screenHeight;
    const GridMetrics m = ComputeGridMetrics(d.screenWidth, d.screenHeight);
    if (m.width <= 0.0f)
        return;
    if (gridLayout) {
        gridLayout->columns = m.columns;
        gridLayout->spacing = {m.spacing, m.spacing};
        gridLayout->cellSize = {m.cellSize, m.cellSize};
        gridLayout->Apply();
    }
    // The grid is W wide, centred in the window that spans the screen.
    if (engine::RectTransform* rect = content_->GetComponent<engine::RectTransform>()) {
        // Rounds up to whole rows: 10 images in 3 columns make (10 + 2) / 3 = 4 rows. With cells
        // of 302.4 and gaps of 32.4 the height is 4 * 302.4 + 3 * 32.4 = 1306.8. An empty
        // catalogue gives 0 rows, and the max keeps the gap count from going negative.
        const int rows = static_cast<int>((largestFolder_ + static_cast<size_t>(m.columns) - 1) /
                                          static_cast<size_t>(m.columns));
        rect->sizeDelta = {m.width, static_cast<float>(rows) * m.cellSize +
                                        static_cast<float>(std::max(rows - 1, 0)) * m.spacing};
    }
    // Fewer or shorter rows may leave the list scrolled past its new end.
    if (engine::ScrollRect* scroll = gameObject().GetComponentInChildren<engine::ScrollRect>())
        scroll->KeepInRange();
}

// Returns the list itself rather than a copy, and nullptr for a kind that has none, such as None.
const std::vector<std::string>* ZuUICharacterScrollView::GetCharacterNames(
    ZuCharacterTextureType type) const {
    switch (type) {
        case ZuCharacterTextureType::Pattern:
            return &arrPatternCharacterName;
        case ZuCharacterTextureType::Face:
            return &arrFaceCharacterName;
        case ZuCharacterTextureType::Flag:
            return &arrFlagCharacterName;
        case ZuCharacterTextureType::Pole:
            return &arrPoleName;
        default:
            return nullptr;
    }
}

const ZuCharacterTextureData* ZuUICharacterScrollView::FindCharacterTextureData(
    const std::string& name) const {
    auto it = dicCharacterTextureData.find(name);
    return it == dicCharacterTextureData.end() ? nullptr : &it->second;
}

// Cells are assigned by position: the first name goes to the first cell, and cells left over are
// hidden. An unknown kind therefore hides the whole pool. The panel has to set its opened tab
// beforehand, because the marked cell reads the kind from there.
void ZuUICharacterScrollView::Show(ZuCharacterTextureType characterTextureType) {
    // Hidden, the panel had no frames to notice a new screen size by.
    FollowScreenSize();
    // The cell is about to show another skin, so the old choice is dropped first. It stays null
    // when the worn skin belongs to a different kind.
    if (selectedItemBtn) {
        selectedItemBtn->Unselected();
        selectedItemBtn = nullptr;
    }
    const std::vector<std::string>* names = GetCharacterNames(characterTextureType);
    size_t shown = 0;
    if (!names) {
        engine().log().Warning(
            "***************** ZUKLAR ***************** \nZuUICharacterScrollView/"
            "ChangeCharacterType() characterTextureType '{}' is not defined",
            ZuCharacterTextureTypeName(characterTextureType));
    } else {
        const bool isPole = characterTextureType == ZuCharacterTextureType::Pole;
        ZuDataManager* data = ZuDataManager::Instance;
        // Poles are compared with the saved pole, the other three kinds with the one saved
        // character, so at most one of those three grids shows a mark.
        const std::string current = !data    ? std::string()
                                    : isPole ? data->GetLastSelectedPole()
                                             : data->GetLastSelectedCharacter();
        const int price =
            ZuUICharacterPanel::Instance
                ? ZuUICharacterPanel::Instance->GetCharacterPrice(characterTextureType)
                : ZuDataManager::CharacterPatternPrice;
        for (; shown < names->size() && shown < arrItemBtn.size(); ++shown) {
            const std::string& name = (*names)[shown];
            // The lookup cannot fail, since Create lists a name only after its record was
            // inserted.
            const ZuCharacterTextureData& record = dicCharacterTextureData.at(name);
            ZuUICharacterItemBtn* btn = arrItemBtn[shown];
            btn->Show(&record.sprite, name, price, record.isPurchased,
                      isPole ? engine::ImageDrawMode::Tiled : engine::ImageDrawMode::Simple);
            // Selected does more than mark the cell: it also puts the skin on again and saves the
            // same name once more.
            if (name == current) {
                selectedItemBtn = btn;
                btn->Selected();
            }
        }
    }
    for (size_t i = shown; i < arrItemBtn.size(); ++i)
        arrItemBtn[i]->Hide();
    // Another kind starts at its first row; the same kind again keeps where the player was.
    if (characterTextureType != scrolledType_) {
        scrolledType_ = characterTextureType;
        if (engine::ScrollRect* scroll = gameObject().GetComponentInChildren<engine::ScrollRect>())
            scroll->ScrollToTop();
    }
}

// Moves the mark to the given cell, which then wears and saves its skin. Choosing the already
// selected cell again skips the unmarking but still repeats the rest.
void ZuUICharacterScrollView::SetSelectedItem(ZuUICharacterItemBtn* itemBtn, bool isJustPurchased) {
    if (!itemBtn)
        return;
    if (selectedItemBtn && selectedItemBtn != itemBtn)
        selectedItemBtn->Unselected();
    auto it = dicCharacterTextureData.find(itemBtn->GetCharacterName());
    // Ownership was read only once, in Create. Without this update the lock and price would come
    // back the next time the kind is shown.
    if (isJustPurchased && it != dicCharacterTextureData.end())
        it->second.isPurchased = true;
    selectedItemBtn = itemBtn;
    itemBtn->Selected();
    if (it != dicCharacterTextureData.end()) {
        engine()
            .trace()
            .Event("skin")
            .Str("name", it->first)
            .Str("type", ZuCharacterTextureTypeName(it->second.characterTextureType));
    }
}

// The result points into the catalogue. The kind is checked as well, so a pole's name saved as the
// character yields nullptr instead of a pole texture.
const engine::Texture* ZuUICharacterScrollView::GetSelectedCharacterTexture2D() const {
    if (!ZuDataManager::Instance)
        return nullptr;
    const ZuCharacterTextureData* d =
        FindCharacterTextureData(ZuDataManager::Instance->GetLastSelectedCharacter());
    return d && d->characterTextureType != ZuCharacterTextureType::Pole ? &d->sprite : nullptr;
}

const engine::Texture* ZuUICharacterScrollView::GetSelectedPoleTexture2D() const {
    if (!ZuDataManager::Instance)
        return nullptr;
    const ZuCharacterTextureData* d =
        FindCharacterTextureData(ZuDataManager::Instance->GetLastSelectedPole());
    return d && d->characterTextureType == ZuCharacterTextureType::Pole ? &d->sprite : nullptr;
}

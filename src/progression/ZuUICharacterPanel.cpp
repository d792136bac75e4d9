/*
 * Coordinates the skin screen by holding two tab pointers, the opened one that is being browsed
 * and the selected one tied to the last choice. Create finds the tabs and picks the first one from
 * the saved character name, then creates the scroll view and the two dialogs. From then on a tab
 * click moves the opened pointer and refills the grid, while choosing or buying a skin makes the
 * selected pointer follow. Item cells ask this class for the opened kind and its price, so the
 * opened tab and the grid's contents have to agree.
 */
#include "progression/ZuUICharacterPanel.h"

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ZuDataManager.h"
#include "progression/ZuUICharacterBuyConfirmPanel.h"
#include "progression/ZuUICharacterScrollView.h"
#include "progression/ZuUICharacterTab.h"
#include "progression/ZuUICharacterUnlockSharePanel.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviContainer.h"

namespace {
// Case matters, and a name shorter than the prefix never matches.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

// A missing tab is logged and left null, which is why the tab pointers are tested before use. A
// tab that is found gets its kind and starts in the unselected state.
ZuUICharacterTab* ZuUICharacterPanel::FindTab(const char* name, ZuCharacterTextureType type) {
    engine::GameObject* object = gameObject().Find(name);
    ZuUICharacterTab* tab = object ? object->GetComponent<ZuUICharacterTab>() : nullptr;
    if (!tab) {
        engine().log().Error("ZuUICharacterPanel/Create() \"{}\" is missing under \"{}\"", name,
                             gameObject().Path());
        return nullptr;
    }
    tab->Create(type);
    return tab;
}

void ZuUICharacterPanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* bg = gameObject().Find("Bg"))
        bgImg = bg->GetComponent<engine::Image>();
    patternTab = FindTab("Tab Pattern", ZuCharacterTextureType::Pattern);
    faceTab = FindTab("Tab Face", ZuCharacterTextureType::Face);
    flagTab = FindTab("Tab Flag", ZuCharacterTextureType::Flag);
    poleTab = FindTab("Tab Pole", ZuCharacterTextureType::Pole);

    // Catalogue names are the folder name joined directly to the image name, so a character saved
    // as "FaceX" opens the Face tab. Poles are saved separately and therefore have no branch here;
    // a pole name would take the fallback.
    const std::string name = ZuDataManager::Instance
                                 ? ZuDataManager::Instance->GetLastSelectedCharacter()
                                 : std::string(ZuDataManager::strCharacterNameDefault);
    if (StartsWith(name, ZuUICharacterScrollView::PatternFolderName)) {
        selectedCharacterTab = patternTab;
    } else if (StartsWith(name, ZuUICharacterScrollView::FaceFolderName)) {
        selectedCharacterTab = faceTab;
    } else if (StartsWith(name, ZuUICharacterScrollView::FlagFolderName)) {
        selectedCharacterTab = flagTab;
    } else {
        selectedCharacterTab = patternTab;
        engine().log().Warning(
            "***************** ZUKLAR ***************** \nZuUICharacterPanel/Create() "
            "characterName : '{}' is not defined",
            name);
    }
    openedCharacterTab = selectedCharacterTab;

    // The tabs must already exist at this point, because the scroll view writes the owned and
    // total counts into them while it builds the catalogue.
    if (ZuUICharacterScrollView::Instance)
        ZuUICharacterScrollView::Instance->Create();
    if (ZuUICharacterBuyConfirmPanel::Instance)
        ZuUICharacterBuyConfirmPanel::Instance->Create();
    if (ZuUICharacterUnlockSharePanel::Instance)
        ZuUICharacterUnlockSharePanel::Instance->Create();
}

void ZuUICharacterPanel::Update() {
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

void ZuUICharacterPanel::Show() {
    ZuUIScenePanel::Show();
    // If another tab was browsed without choosing anything, that tab becomes the selected one and
    // is put in place without animation. Otherwise the selected tab rises after a 0.3 delay.
    // Either way both pointers agree before the grid is filled.
    if (openedCharacterTab && openedCharacterTab != selectedCharacterTab) {
        openedCharacterTab->Unselected(false);
        selectedCharacterTab = openedCharacterTab;
        selectedCharacterTab->Selected(false, 0.0f);
    } else if (selectedCharacterTab) {
        selectedCharacterTab->Selected(true, 0.3f);
    }
    if (ZuUICharacterScrollView::Instance && selectedCharacterTab)
        ZuUICharacterScrollView::Instance->Show(selectedCharacterTab->characterTextureType);
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowBackBtn();
}

// An unknown kind, None included, is logged and priced like a pattern, so callers get a usable
// number even before a tab is opened.
int ZuUICharacterPanel::GetCharacterPrice(ZuCharacterTextureType characterType) {
    switch (characterType) {
        case ZuCharacterTextureType::Face:
            return ZuDataManager::CharacterFacePrice;
        case ZuCharacterTextureType::Flag:
            return ZuDataManager::CharacterFlagPrice;
        case ZuCharacterTextureType::Pattern:
            return ZuDataManager::CharacterPatternPrice;
        case ZuCharacterTextureType::Pole:
            return ZuDataManager::PolePrice;
        default:
            break;
    }
    engine().log().Warning(
        "***************** ZUKLAR ***************** \nZuUICharacterPanel/GetCharacterPrice() "
        "characterType '{}' is not defined",
        ZuCharacterTextureTypeName(characterType));
    return ZuDataManager::CharacterPatternPrice;
}

ZuCharacterTextureType ZuUICharacterPanel::GetOpenedCharacterTextureType() const {
    return openedCharacterTab ? openedCharacterTab->characterTextureType
                              : ZuCharacterTextureType::None;
}

int ZuUICharacterPanel::GetOpenedTabCharacterPrice() {
    return GetCharacterPrice(GetOpenedCharacterTextureType());
}

// A purchase is made from the grid of the opened tab, so that tab's count grows by one and it
// becomes the selected tab.
void ZuUICharacterPanel::AddPurchasedItemCountText() {
    if (!openedCharacterTab)
        return;
    openedCharacterTab->AddPurchasedItemCountText(1);
    selectedCharacterTab = openedCharacterTab;
}

// Returns true only when the tab really changed. The caller uses this to skip the sound and the
// rise on a repeated click, and has to raise the new tab itself, since only the old one is lowered
// here.
bool ZuUICharacterPanel::SetOpenedCharacterTab(ZuUICharacterTab* tab) {
    if (!tab || tab == openedCharacterTab)
        return false;
    if (openedCharacterTab)
        openedCharacterTab->Unselected(true);
    // Must be set before the grid is refilled: showing the worn skin calls its cell's Selected,
    // which reads the opened kind. With the old kind still in place, a pole could be applied and
    // saved as a character.
    openedCharacterTab = tab;
    if (ZuUICharacterScrollView::Instance)
        ZuUICharacterScrollView::Instance->Show(tab->characterTextureType);
    return true;
}

void ZuUICharacterPanel::SelectedItemBtn() {
    selectedCharacterTab = openedCharacterTab;
}

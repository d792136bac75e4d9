/*
 * Drives one reusable cell: Create finds its child objects, Show fills it with a skin, Selected
 * and Unselected switch its mark, and Hide takes it off the grid. Selected also dresses the
 * player's character and saves the name, both according to the kind of the currently opened tab. A
 * click on a skin not yet owned ends in a warning or the purchase confirmation; a click on an
 * owned one goes through the scroll view, which clears the previous cell's mark before calling
 * Selected here.
 */
#include "progression/ZuUICharacterItemBtn.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "progression/ZuUICharacterBuyConfirmPanel.h"
#include "progression/ZuUICharacterPanel.h"
#include "progression/ZuUICharacterScrollView.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUISound.h"
#include "world/player/ZuTDUserContainer.h"

void ZuUICharacterItemBtn::Create() {
    transform().SetLocalScale(glm::vec3(1.0f));
    if (engine::GameObject* image = gameObject().Find("Image")) {
        img = image->GetComponent<engine::Image>();
        imgRectTrans = image->GetComponent<engine::RectTransform>();
    }
    lockObj = gameObject().Find("Lock Container");
    if (lockObj) {
        if (engine::GameObject* price = lockObj->Find("Price"))
            priceText = price->GetComponent<engine::TextLabel>();
    }
    selectIcon = gameObject().Find("Select Icon");
    // Names of up to 32 characters then fit without a new allocation each time the cell is reused.
    characterTextureName.reserve(32);
}

void ZuUICharacterItemBtn::Show(const engine::Texture* sprite, const std::string& name,
                                int characterPrice, bool isPurchased,
                                engine::ImageDrawMode drawMode) {
    gameObject().SetActive(true);
    if (img)
        img->drawMode = drawMode;
    if (imgRectTrans) {
        // Both branches set all three fields, because a pooled cell may have held the other draw
        // mode before.
        if (drawMode == engine::ImageDrawMode::Tiled) {
            // A strip across the middle, as high as the pole image itself.
            imgRectTrans->anchorMin = {0.0f, 0.5f};
            imgRectTrans->anchorMax = {1.0f, 0.5f};
            // With both vertical anchors at 0.5 the height is absolute, while the width stays
            // relative: a cell 302.4 wide gives an image 282.4 wide.
            imgRectTrans->sizeDelta = {-ImageInset,
                                       sprite ? static_cast<float>(sprite->height) : 0.0f};
        } else {
            imgRectTrans->anchorMin = {0.0f, 0.0f};
            imgRectTrans->anchorMax = {1.0f, 1.0f};
            imgRectTrans->sizeDelta = {-ImageInset, -ImageInset};
        }
    }
    // Only the pointer is kept, so the texture must outlive its use here; the scroll view passes
    // the address of a sprite inside its catalogue record.
    sprite_ = sprite;
    if (img) {
        if (sprite)
            img->texture = sprite->path;
        else
            img->ClearPicture();
    }
    characterTextureName = name;
    if (lockObj)
        lockObj->SetActive(!isPurchased);
    if (!isPurchased && priceText)
        priceText->SetText(fmt::format("{} x", characterPrice));
    // Clears the mark of the skin shown before, so Selected has to come after Show, never ahead of
    // it.
    if (selectIcon)
        selectIcon->SetActive(false);
}

void ZuUICharacterItemBtn::Hide() {
    gameObject().SetActive(false);
}

void ZuUICharacterItemBtn::Unselected() {
    if (selectIcon)
        selectIcon->SetActive(false);
}

// With no opened tab the kind is None: the mark still appears, but nothing is worn or saved.
void ZuUICharacterItemBtn::Selected() {
    const ZuCharacterTextureType type =
        ZuUICharacterPanel::Instance ? ZuUICharacterPanel::Instance->GetOpenedCharacterTextureType()
                                     : ZuCharacterTextureType::None;
    if (ZuTDUserContainer::Instance && ZuTDUserContainer::Instance->character() && sprite_ &&
        type != ZuCharacterTextureType::None)
        ZuTDUserContainer::Instance->SetTexture(sprite_, type);
    // A skin bought a moment ago is selected without another Show, so its lock must be removed
    // here.
    if (lockObj)
        lockObj->SetActive(false);
    if (selectIcon)
        selectIcon->SetActive(true);
    if (ZuDataManager::Instance && type != ZuCharacterTextureType::None) {
        if (type == ZuCharacterTextureType::Pole)
            ZuDataManager::Instance->SetLastSelectedPole(characterTextureName);
        else
            ZuDataManager::Instance->SetLastSelectedCharacter(characterTextureName);
    }
}

void ZuUICharacterItemBtn::OnClick() {
    ZuDataManager* data = ZuDataManager::Instance;
    ZuUICharacterPanel* panel = ZuUICharacterPanel::Instance;
    if (!data || !panel)
        return;
    if (!data->IsCharacterPurchased(characterTextureName)) {
        // Having exactly the price is enough: at a price of 100, 99 coins give the warning and 100
        // reach the confirmation. No coins are spent here.
        if (data->GetCurrCoin() < panel->GetOpenedTabCharacterPrice()) {
            ZuUISound::ClickWarning(engine());
            if (ZuUINaviCoinContainer::Instance)
                ZuUINaviCoinContainer::Instance->FocusAniCurrentCoinLack();
            return;
        }
        ZuUISound::ClickNormal(engine());
        if (ZuUIContainer::Instance)
            ZuUIContainer::Instance->HideLastShownScenePanel(false);
        if (ZuUICharacterBuyConfirmPanel::Instance)
            ZuUICharacterBuyConfirmPanel::Instance->Show(this);
        return;
    }
    ZuUISound::ClickNormal(engine());
    if (ZuUICharacterScrollView::Instance)
        ZuUICharacterScrollView::Instance->SetSelectedItem(this, false);
    panel->SelectedItemBtn();
}

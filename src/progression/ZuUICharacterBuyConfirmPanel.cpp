/*
 * Show stores the tapped catalogue button, then passes its picture and the price to the content.
 * The yes button later reads the stored button to learn which skin to buy. Update copies the
 * container's background colour every frame, so the panel follows its changes.
 */
#include "progression/ZuUICharacterBuyConfirmPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "progression/ZuUICharacterBuyConfirmContentContainer.h"
#include "progression/ZuUICharacterItemBtn.h"
#include "progression/ZuUICharacterPanel.h"
#include "ui/ZuUIContainer.h"

void ZuUICharacterBuyConfirmPanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* bg = gameObject().Find("Bg"))
        bgImg = bg->GetComponent<engine::Image>();
    if (engine::GameObject* content = gameObject().Find("Content Container")) {
        contentContainer = content->GetComponent<ZuUICharacterBuyConfirmContentContainer>();
        if (contentContainer)
            contentContainer->Create();
    }
}

void ZuUICharacterBuyConfirmPanel::Update() {
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

void ZuUICharacterBuyConfirmPanel::Show(ZuUICharacterItemBtn* itemBtn) {
    ZuUIScenePanel::Show();
    selectedItemBtn = itemBtn;
    if (contentContainer && itemBtn) {
        // The price belongs to the open tab, not to the button, and is read once per Show; without
        // a character panel it is 0.
        const int price = ZuUICharacterPanel::Instance
                              ? ZuUICharacterPanel::Instance->GetOpenedTabCharacterPrice()
                              : 0;
        contentContainer->Show(itemBtn->GetSprite(), price);
    }
}

// The selected button stays set, so a tap during the fade still finds it and is turned away by the
// yes button's own check.
void ZuUICharacterBuyConfirmPanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
    if (contentContainer)
        contentContainer->Hide();
}

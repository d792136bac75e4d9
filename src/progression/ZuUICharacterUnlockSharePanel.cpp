/*
 * Extends the base scene panel's create, show and hide by passing each on to the content
 * container, which gets the sprite to draw. Create has to come first, because it finds the
 * background and the content that the other calls use.
 */
#include "progression/ZuUICharacterUnlockSharePanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "progression/ZuUICharacterUnlockShareContentContainer.h"
#include "ui/ZuUIContainer.h"

void ZuUICharacterUnlockSharePanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* bg = gameObject().Find("Bg"))
        bgImg = bg->GetComponent<engine::Image>();
    if (engine::GameObject* content = gameObject().Find("Content Container")) {
        contentContainer = content->GetComponent<ZuUICharacterUnlockShareContentContainer>();
        if (contentContainer)
            contentContainer->Create();
    }
}

void ZuUICharacterUnlockSharePanel::Update() {
    // Read on each update, so the background follows changes of the shared panel colour while the
    // panel is open.
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

void ZuUICharacterUnlockSharePanel::Show(const engine::Texture* sprite) {
    ZuUIScenePanel::Show();
    if (contentContainer)
        contentContainer->Show(sprite);
}

void ZuUICharacterUnlockSharePanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
    if (contentContainer)
        contentContainer->Hide();
}

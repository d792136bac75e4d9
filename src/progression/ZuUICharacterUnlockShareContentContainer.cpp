/*
 * Finds the icon and the glow once, then hands each sprite to the shared icon layout and switches
 * the glow with it. Create has to run before Show, which passes on the parts and the height
 * recorded there.
 */
#include "progression/ZuUICharacterUnlockShareContentContainer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/ZuUICharacterIconLayout.h"
#include "progression/ZuUIFocusEffectSwitch.h"

void ZuUICharacterUnlockShareContentContainer::Create() {
    if (engine::GameObject* icon = gameObject().Find("Content/Character Icon")) {
        characterIconImg = icon->GetComponent<engine::Image>();
        characterIconImgRectTrans = icon->GetComponent<engine::RectTransform>();
        // Read before a sprite is applied, so later calls of Show start from the layout's own
        // height and not from the previous sprite's.
        if (characterIconImgRectTrans)
            characterIconDefaultHeight = characterIconImgRectTrans->sizeDelta.y;
    }
    characterFocusEffectBg = gameObject().Find("Content/Character Focus Effect Bg");
}

void ZuUICharacterUnlockShareContentContainer::Show(const engine::Texture* sprite) {
    ZuUIFocusEffectSwitch::Show(characterFocusEffectBg);
    ZuUICharacterIconLayout::Apply(characterIconImg, characterIconImgRectTrans, sprite,
                                   characterIconDefaultHeight);
}

void ZuUICharacterUnlockShareContentContainer::Hide() {
    ZuUIFocusEffectSwitch::Hide(characterFocusEffectBg);
}

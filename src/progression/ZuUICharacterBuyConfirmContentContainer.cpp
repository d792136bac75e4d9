/*
 * Finds the icon, glow and yes button below this object, then fills them on Show: the price goes
 * to the button and the picture to the shared icon layout. Create must run before the first Show,
 * because the layout overwrites the icon size that Create records.
 */
#include "progression/ZuUICharacterBuyConfirmContentContainer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/ZuUICharacterBuyConfirmYesBtn.h"
#include "progression/ZuUICharacterIconLayout.h"
#include "progression/ZuUIFocusEffectSwitch.h"

void ZuUICharacterBuyConfirmContentContainer::Create() {
    if (engine::GameObject* icon = gameObject().Find("Content/Character Icon")) {
        characterIconImg = icon->GetComponent<engine::Image>();
        characterIconImgRectTrans = icon->GetComponent<engine::RectTransform>();
        // Kept from before any layout change. If the default is 300 and a pole 64 high is shown,
        // sizeDelta.y becomes 64, and the next ordinary skin needs the 300 back.
        if (characterIconImgRectTrans)
            characterIconDefaultHeight = characterIconImgRectTrans->sizeDelta.y;
    }
    characterFocusEffectBg = gameObject().Find("Content/Character Focus Effect Bg");
    if (engine::GameObject* yes = gameObject().Find("Content/Yes Btn")) {
        buyConfirmYesBtn = yes->GetComponent<ZuUICharacterBuyConfirmYesBtn>();
        if (buyConfirmYesBtn)
            buyConfirmYesBtn->Create();
    }
}

void ZuUICharacterBuyConfirmContentContainer::Show(const engine::Texture* sprite,
                                                   int characterPrice) {
    ZuUIFocusEffectSwitch::Show(characterFocusEffectBg);
    if (buyConfirmYesBtn)
        buyConfirmYesBtn->SetPrice(characterPrice);
    ZuUICharacterIconLayout::Apply(characterIconImg, characterIconImgRectTrans, sprite,
                                   characterIconDefaultHeight);
}

void ZuUICharacterBuyConfirmContentContainer::Hide() {
    ZuUIFocusEffectSwitch::Hide(characterFocusEffectBg);
}

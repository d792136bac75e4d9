/*
 * Opens the character panel from the bottom menu; if that panel is absent, the current scene panel
 * is left showing.
 */
#include "ui/ZuUIBtmMenuCharacterBtn.h"

#include "progression/ZuUICharacterPanel.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUISound.h"

void ZuUIBtmMenuCharacterBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    if (!ZuUICharacterPanel::Instance)
        return;
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->HideLastShownScenePanel(false);
    ZuUICharacterPanel::Instance->Show();
}

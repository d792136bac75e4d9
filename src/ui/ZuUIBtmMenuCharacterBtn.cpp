#include "ui/ZuUIBtmMenuCharacterBtn.h"

#include "ui/ZuUIContainer.h"
#include "ui/ZuUISound.h"

#if __has_include("progression/ZuUICharacterPanel.h")
#include "progression/ZuUICharacterPanel.h"
#define QB_UI_HAS_CHARACTER_PANEL 1
#endif

void ZuUIBtmMenuCharacterBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
#ifdef QB_UI_HAS_CHARACTER_PANEL
    if (!ZuUICharacterPanel::Instance)
        return;
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->HideLastShownScenePanel(false);
    ZuUICharacterPanel::Instance->Show();
#endif
}

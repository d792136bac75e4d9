/*
 * Opens the settings panel on a tap, first hiding the current panel with false so that it stays on
 * the stack of shown panels.
 */
#include "ui/ZuUISettingsBtn.h"

#include "ui/ZuUIContainer.h"
#include "ui/ZuUISettingsPanel.h"
#include "ui/ZuUISound.h"

void ZuUISettingsBtn::OnClick() {
    ZuUISettingsPanel* settings = ZuUISettingsPanel::Instance;
    if (settings && settings->isShown()) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    ZuUISound::ClickNormal(engine());
    if (!settings)
        return;
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->HideLastShownScenePanel(false);
    settings->Show();
}

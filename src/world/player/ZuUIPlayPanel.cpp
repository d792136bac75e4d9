/*
 * Ties the play area, the pause overlay and the settings button to the showing and hiding of the
 * play screen, leaving the panel's own show and hide to the base class.
 */
#include "world/player/ZuUIPlayPanel.h"

#include "engine/core/Engine.h"
#include "ui/ZuUINaviContainer.h"
#include "world/player/ZuUIPlayPauseContainer.h"
#include "world/player/ZuUIPlayScreenBtn.h"

void ZuUIPlayPanel::Create() {
    ZuUIScenePanel::Create();
    if (ZuUIPlayScreenBtn::Instance)
        ZuUIPlayScreenBtn::Instance->Create();
    if (ZuUIPlayPauseContainer::Instance)
        ZuUIPlayPauseContainer::Instance->Hide();
}

void ZuUIPlayPanel::Show() {
    ZuUIScenePanel::Show();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowSettingsBtn();
}

void ZuUIPlayPanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
    // A fading play area can't be held.
    if (ZuUIPlayScreenBtn::Instance)
        ZuUIPlayScreenBtn::Instance->PointerRelease();
}

void ZuUIPlayPanel::StartPlayBeginState() {
    // Comes first so that the play area is active when its hint starts counting; its routine
    // belongs to that object.
    Show();
    if (ZuUIPlayScreenBtn::Instance)
        ZuUIPlayScreenBtn::Instance->StartPlayBeginState();
}

void ZuUIPlayPanel::StartPlayEndState() {
    Hide(true);
}

/*
 * Adds a game pause to the base panel's fades: Show pauses play, and OnFinishHide, called by the
 * base when the fade-out completes, resumes it. Update copies the container's settings colour to
 * the background, so a colour set on the image elsewhere does not last.
 */
#include "ui/ZuUISettingsPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ZuGameManager.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviContainer.h"

void ZuUISettingsPanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* bg = gameObject().Find("Bg"))
        bgImg = bg->GetComponent<engine::Image>();
    gameServiceSignOutBtnObj = gameObject().Find("Game Service Sign Out Btn");
    if (gameServiceSignOutBtnObj)
        gameServiceSignOutBtnObj->SetActive(true);
}

void ZuUISettingsPanel::Update() {
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetSettingsBgColor();
}

void ZuUISettingsPanel::Show() {
    // The base Show activates the panel and starts the fade before play is paused.
    ZuUIScenePanel::Show();
    if (ZuGameManager::Instance)
        ZuGameManager::Instance->PausePlayState(false);
    // Nobody is signed in while the game services are absent.
    if (gameServiceSignOutBtnObj) {
        // Asked again at each Show, because the sign-in state can change between two visits.
        gameServiceSignOutBtnObj->SetActive(ZuGameServiceManager::Instance &&
                                            ZuGameServiceManager::Instance->IsAuthenticated());
    }
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowBackBtn();
}

void ZuUISettingsPanel::OnFinishHide() {
    if (ZuGameManager::Instance)
        ZuGameManager::Instance->ResumePlayState();
}

/*
 * Plays the click sound, signs out when the game service manager exists, and hides the button
 * either way.
 */
#include "ui/ZuUIGameServiceSignOutBtn.h"

#include "engine/core/GameObject.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "ui/ZuUISound.h"

void ZuUIGameServiceSignOutBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    if (ZuGameServiceManager::Instance)
        ZuGameServiceManager::Instance->SignOut();
    gameObject().SetActive(false);
}

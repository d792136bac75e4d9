/*
 * Plays the click, then hands back navigation to the game manager if present.
 */
#include "ui/ZuUINaviBackBtn.h"

#include "game/ZuGameManager.h"
#include "ui/ZuUISound.h"

void ZuUINaviBackBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    if (ZuGameManager::Instance)
        ZuGameManager::Instance->BackNavigation();
}

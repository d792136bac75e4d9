/*
 * Plays the click, then ends the home state through the game manager.
 */
#include "ui/ZuUIHomeToPlayBtn.h"

#include "game/ZuGameManager.h"
#include "ui/ZuUISound.h"

void ZuUIHomeToPlayBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    if (ZuGameManager::Instance)
        ZuGameManager::Instance->StartHomeEndState();
}

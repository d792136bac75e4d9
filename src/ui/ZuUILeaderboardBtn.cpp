/*
 * Plays the click, then asks the game service manager, when there is one, for the leaderboard.
 */
#include "ui/ZuUILeaderboardBtn.h"

#include "services/gameservices/ZuGameServiceManager.h"
#include "ui/ZuUISound.h"

void ZuUILeaderboardBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    if (ZuGameServiceManager::Instance)
        ZuGameServiceManager::Instance->ShowLeaderboardScore();
}

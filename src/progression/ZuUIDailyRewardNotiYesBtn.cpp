/*
 * Carries out the player's yes in a fixed order. Permission goes to the saved data and the
 * notification manager first, then each reminder is switched on and handed over for scheduling.
 * The items are refreshed last, because their switches appear only when the saved permission is
 * there.
 */
#include "progression/ZuUIDailyRewardNotiYesBtn.h"

#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"
#include "progression/ZuDailyRewardClock.h"
#include "progression/ZuNotificationManager.h"
#include "progression/ZuUIDailyRewardContentContainer.h"
#include "progression/ZuUIDailyRewardPanel.h"
#include "ui/ZuUISound.h"

void ZuUIDailyRewardNotiYesBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    // Done before the data check, so the prompt closes even when there is nowhere to save the
    // answer.
    if (ZuUIDailyRewardPanel::Instance)
        ZuUIDailyRewardPanel::Instance->HideNotificationPermission();
    ZuDataManager* data = ZuDataManager::Instance;
    if (!data)
        return;
    data->SetNotificationPermissionType(ZuNotificationPermissionType::Permission);
    ZuNotificationManager* n = ZuNotificationManager::Instance;
    if (n)
        n->SetNotificationPermissionType(ZuNotificationPermissionType::Permission);
    for (int i = 0; i < ZuDataManager::DailyRewardTypeCount; ++i) {
        data->SetTurnOnOffDailyRewardDelay(ZuDailyRewardClock::TurnOnOffKey(i), true);
        if (n)
            n->AddDailyRewardLocalNotificationIfPossible(i, ZuDailyRewardClock::Delay(i));
    }
    if (ZuUIDailyRewardContentContainer::Instance)
        ZuUIDailyRewardContentContainer::Instance->AllowedNotification();
}

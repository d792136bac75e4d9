/*
 * Keeps the saved reminder choice of one reward and its scheduled notification in step. Show reads
 * the choice and switches the two child objects to match, while OnClick flips it, saves it,
 * updates the notification and calls Show to redraw. Create must come first, as it supplies the
 * parent item whose index selects the save keys.
 */
#include "progression/ZuUIDailyRewardContentItemNotiBtn.h"

#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"
#include "progression/ZuDailyRewardClock.h"
#include "progression/ZuNotificationManager.h"
#include "progression/ZuUIDailyRewardContentItem.h"
#include "ui/ZuUISound.h"

int ZuUIDailyRewardContentItemNotiBtn::index() const {
    return parentContentItem ? parentContentItem->itemIndex : -1;
}

void ZuUIDailyRewardContentItemNotiBtn::Create(ZuUIDailyRewardContentItem* item) {
    parentContentItem = item;
    const int i = index();
    if (ZuDailyRewardClock::IsValidIndex(i))
        dailyRewardDelay = ZuDailyRewardClock::Delay(i);
    else
        engine().log().Error("ZuUIDailyRewardContentBtn - itemIndex ({}) is not defined.", i);
    turnOnObj = gameObject().Find("Turn On");
    turnOffObj = gameObject().Find("Turn Off");
}

void ZuUIDailyRewardContentItemNotiBtn::Show() {
    ZuDataManager* data = ZuDataManager::Instance;
    // Without permission the switch hides its own object. The item's AllowedNotification calls
    // Show again once permission is given, which brings it back.
    if (!data ||
        data->GetNotificationPermissionType() != ZuNotificationPermissionType::Permission) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    isTurnOn = data->IsTurnOnDailyRewardDelay(ZuDailyRewardClock::TurnOnOffKey(index()));
    if (turnOnObj)
        turnOnObj->SetActive(isTurnOn);
    if (turnOffObj)
        turnOffObj->SetActive(!isTurnOn);
}

void ZuUIDailyRewardContentItemNotiBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    ZuDataManager* data = ZuDataManager::Instance;
    const int i = index();
    if (!data || !ZuDailyRewardClock::IsValidIndex(i))
        return;
    isTurnOn = !isTurnOn;
    // Saved before the final Show, which reads the choice back from the data and would otherwise
    // redraw the old state.
    data->SetTurnOnOffDailyRewardDelay(ZuDailyRewardClock::TurnOnOffKey(i), isTurnOn);
    if (ZuNotificationManager* n = ZuNotificationManager::Instance) {
        if (isTurnOn) {
            n->AddDailyRewardLocalNotificationIfPossible(i, dailyRewardDelay);
        } else if (auto id = data->GetLocalNotificationId(ZuDailyRewardClock::LocalIdKey(i))) {
            // Cancelling needs the id saved for this reward; when there is none, nothing is
            // cancelled.
            n->CancelLocalNotification(*id);
        }
    }
    Show();
}

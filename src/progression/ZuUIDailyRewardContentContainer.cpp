/*
 * Passes the daily reward screen's calls on to the reward items, which do the work themselves.
 * Create has to run first, because the slots stay null until it has looked the children up by
 * name. GetSmallestDailyRewardItemRemaingTime is the one call that combines the items' results.
 */
#include "progression/ZuUIDailyRewardContentContainer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "progression/ZuUIDailyRewardContentItem.h"

void ZuUIDailyRewardContentContainer::Create() {
    for (size_t i = 0; i < arrContentItem.size(); ++i) {
        arrContentItem[i] = nullptr;
        if (engine::GameObject* o = gameObject().Find("Reward Content Item " + std::to_string(i)))
            arrContentItem[i] = o->GetComponent<ZuUIDailyRewardContentItem>();
        if (arrContentItem[i])
            arrContentItem[i]->Create(static_cast<int>(i));
    }
}

void ZuUIDailyRewardContentContainer::CalcRemainingTime() {
    for (ZuUIDailyRewardContentItem* item : arrContentItem)
        if (item)
            item->CalcRemainingTime();
}

void ZuUIDailyRewardContentContainer::Show() {
    for (ZuUIDailyRewardContentItem* item : arrContentItem)
        if (item)
            item->Show();
}

void ZuUIDailyRewardContentContainer::Hide() {
    for (ZuUIDailyRewardContentItem* item : arrContentItem)
        if (item)
            item->Hide();
}

float ZuUIDailyRewardContentContainer::GetSmallestDailyRewardItemRemaingTime() {
    // Starts at the largest float, so that a finite wait replaces it; when no slot holds an item,
    // this value itself is returned.
    float smallest = NoRemainingTime;
    for (ZuUIDailyRewardContentItem* item : arrContentItem) {
        if (!item)
            continue;
        // remainingTime is a stored value that may be old, so it is recomputed before the
        // comparison.
        item->CalcRemainingTime();
        if (item->remainingTime < smallest)
            smallest = item->remainingTime;
    }
    return smallest;
}

void ZuUIDailyRewardContentContainer::AllowedNotification() {
    for (ZuUIDailyRewardContentItem* item : arrContentItem)
        if (item)
            item->AllowedNotification();
}

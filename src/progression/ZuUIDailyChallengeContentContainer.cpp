/*
 * Binds the screen's items to the types the manager lists for today and routes state and progress
 * by type to the bound item. Create fills the item array before InitChallengeContentItem reads it,
 * and that in turn enters each type in the map before calling SetChallengeState, which looks the
 * item up there.
 */
#include "progression/ZuUIDailyChallengeContentContainer.h"

#include <string>

#include "engine/core/Engine.h"
#include "progression/ZuDailyChallengeManager.h"
#include "progression/ZuUIBtmMenuDailyChallengeBtn.h"
#include "progression/ZuUIDailyChallengeContentItem.h"
#include "ui/ZuUIBtmMenuContainer.h"

void ZuUIDailyChallengeContentContainer::Create() {
    for (size_t i = 0; i < arrContentItem.size(); ++i) {
        // Cleared first, so a missing object leaves null, which the later loop skips.
        arrContentItem[i] = nullptr;
        if (engine::GameObject* o = gameObject().Find("Challenge Item " + std::to_string(i)))
            arrContentItem[i] = o->GetComponent<ZuUIDailyChallengeContentItem>();
        if (arrContentItem[i])
            arrContentItem[i]->Create();
    }
    InitChallengeContentItem();
}

void ZuUIDailyChallengeContentContainer::InitChallengeContentItem() {
    ZuDailyChallengeManager* manager = ZuDailyChallengeManager::Instance;
    if (!manager)
        return;
    for (size_t i = 0; i < arrContentItem.size(); ++i) {
        ZuUIDailyChallengeContentItem* item = arrContentItem[i];
        if (!item)
            continue;
        // Item i shows entry i of the manager's list, so the two arrays have to keep the same
        // order.
        const ZuChallengeType type = manager->arrTodayChallengeType[i];
        item->InitChallengeValues(type);
        // Bound once: a type already on the screen keeps its first item.
        dicChallengeTypeItem.emplace(static_cast<int>(type), item);
        SetChallengeState(type, manager->GetChallengeState(type));
    }
}

void ZuUIDailyChallengeContentContainer::SetChallengeState(ZuChallengeType type,
                                                           ZuChallengeState state) {
    auto it = dicChallengeTypeItem.find(static_cast<int>(type));
    if (it == dicChallengeTypeItem.end()) {
        engine().log().Warning("{} is not included.", ZuChallengeTypeName(type));
        return;
    }
    // The item takes the state before the numbers, so the values written below replace the text
    // its progress part sets for Success.
    it->second->SetChallengeState(state);
    ZuDailyChallengeManager* manager = ZuDailyChallengeManager::Instance;
    const int goal = manager ? manager->GetChallengeGoalValue(type) : 0;
    if (state == ZuChallengeState::Ongoing) {
        SetChallengeOngoingValue(type, manager ? manager->GetChallengeOngoingValue(type) : 0, goal);
    } else if (state == ZuChallengeState::Success) {
        // Passing the goal as the progress fills the bar: a goal of 50 is sent as 50 of 50, a fill
        // of 1.
        SetChallengeOngoingValue(type, goal, goal);
        // Each call with Success adds one to the menu button's count, and the reward button takes
        // one off at payout, so a success has to be reported once to keep the two in balance.
        if (ZuUIBtmMenuContainer::Instance && ZuUIBtmMenuContainer::Instance->dailyChallengeBtn)
            ZuUIBtmMenuContainer::Instance->dailyChallengeBtn->AddRewardNotiCount();
    }
}

void ZuUIDailyChallengeContentContainer::SetChallengeOngoingValue(ZuChallengeType type,
                                                                  int ongoingValue, int goalValue) {
    auto it = dicChallengeTypeItem.find(static_cast<int>(type));
    if (it != dicChallengeTypeItem.end())
        it->second->SetChallengeOngoingValue(ongoingValue, goalValue);
}

/*
 * Ties the reward items to the life of the screen. Create, Show and Hide run the base panel's
 * version first and then pass the call on to the container, which is reached through its single
 * instance.
 */
#include "progression/ZuUIDailyRewardPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ZuDataManager.h"
#include "progression/ZuUIDailyRewardContentContainer.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviContainer.h"

void ZuUIDailyRewardPanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* bg = gameObject().Find("Bg"))
        bgImg = bg->GetComponent<engine::Image>();
    // The container registers itself in Awake, so that must have run by now or the items are not
    // set up here.
    if (ZuUIDailyRewardContentContainer::Instance)
        ZuUIDailyRewardContentContainer::Instance->Create();
    notiPermissionContainerObj = gameObject().Find("Noti Permission Container");
    // Only a saved permission hides the prompt; otherwise its object is left as it was.
    if (ZuDataManager::Instance && ZuDataManager::Instance->GetNotificationPermissionType() ==
                                       ZuNotificationPermissionType::Permission)
        HideNotificationPermission();
}

void ZuUIDailyRewardPanel::Update() {
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

// Refreshes the stored waits without touching labels or starting countdowns, so the screen need
// not be shown.
void ZuUIDailyRewardPanel::StartHomeBeginState() {
    if (ZuUIDailyRewardContentContainer::Instance)
        ZuUIDailyRewardContentContainer::Instance->CalcRemainingTime();
}

void ZuUIDailyRewardPanel::Show() {
    ZuUIScenePanel::Show();
    if (ZuUIDailyRewardContentContainer::Instance)
        ZuUIDailyRewardContentContainer::Instance->Show();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowBackBtn();
}

void ZuUIDailyRewardPanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
    // Lets the items stop their countdowns and label animations, which Show takes up again from
    // the saved dates.
    if (ZuUIDailyRewardContentContainer::Instance)
        ZuUIDailyRewardContentContainer::Instance->Hide();
}

void ZuUIDailyRewardPanel::HideNotificationPermission() {
    if (notiPermissionContainerObj)
        notiPermissionContainerObj->SetActive(false);
}

/*
 * Finds the video button by its object name in Create() and passes Show() and Hide() on to it;
 * until it is found, both do nothing.
 */
#include "ui/ZuUIShopBuyCoinContainer.h"

#include "engine/core/GameObject.h"
#include "ui/ZuUIShopCoinRewardVideoBtn.h"

void ZuUIShopBuyCoinContainer::Create() {
    if (engine::GameObject* b = gameObject().Find("Reward Video Btn"))
        rewardVideoBtn = b->GetComponent<ZuUIShopCoinRewardVideoBtn>();
    if (rewardVideoBtn)
        rewardVideoBtn->Create();
}

void ZuUIShopBuyCoinContainer::Show() {
    if (rewardVideoBtn)
        rewardVideoBtn->Show();
}

void ZuUIShopBuyCoinContainer::Hide() {
    if (rewardVideoBtn)
        rewardVideoBtn->Hide();
}

/*
 * Adds the shop's parts to the base scene panel. Create() finds the background and the coin offers
 * by name, and Show() and Hide() let the base panel go first, then switch the offers one way and
 * the navigation bar's shop button the other. Each part may be absent and is then skipped.
 */
#include "ui/ZuUIShopPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUINaviShopBtn.h"
#include "ui/ZuUIShopBuyCoinContainer.h"

void ZuUIShopPanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* bg = gameObject().Find("Bg"))
        bgImg = bg->GetComponent<engine::Image>();
    if (engine::GameObject* c = gameObject().Find("Buy Coin Container"))
        buyCoinContainer = c->GetComponent<ZuUIShopBuyCoinContainer>();
    // The container finds its button only in this call; without it, its Show() and Hide() would do
    // nothing.
    if (buyCoinContainer)
        buyCoinContainer->Create();
}

void ZuUIShopPanel::Update() {
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

void ZuUIShopPanel::Show() {
    ZuUIScenePanel::Show();
    if (buyCoinContainer)
        buyCoinContainer->Show();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowBackBtn();
    // Hide() brings the button back, so each showing needs its Hide().
    if (ZuUINaviCoinContainer::Instance && ZuUINaviCoinContainer::Instance->shopBtn)
        ZuUINaviCoinContainer::Instance->shopBtn->Hide();
}

void ZuUIShopPanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
    if (buyCoinContainer)
        buyCoinContainer->Hide();
    if (ZuUINaviCoinContainer::Instance && ZuUINaviCoinContainer::Instance->shopBtn)
        ZuUINaviCoinContainer::Instance->shopBtn->Show();
}

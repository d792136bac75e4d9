#include "ui/ZuUIShopPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUINaviShopBtn.h"

void ZuUIShopPanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* bg = gameObject().Find("Bg"))
        bgImg = bg->GetComponent<engine::Image>();
}

void ZuUIShopPanel::Update() {
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

void ZuUIShopPanel::Show() {
    ZuUIScenePanel::Show();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowBackBtn();
    if (ZuUINaviCoinContainer::Instance && ZuUINaviCoinContainer::Instance->shopBtn)
        ZuUINaviCoinContainer::Instance->shopBtn->Hide();
}

void ZuUIShopPanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
    if (ZuUINaviCoinContainer::Instance && ZuUINaviCoinContainer::Instance->shopBtn)
        ZuUINaviCoinContainer::Instance->shopBtn->Show();
}

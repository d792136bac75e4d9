#include "ui/ZuUISuddenRewardAdPanel.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUITrace.h"

int ZuUISuddenRewardAdPanel::CoinAmountFor(int watchCount) {
    if (watchCount == 1)
        return ZuDataManager::SuddenRewardADCoinCount_1;
    if (watchCount == 2)
        return ZuDataManager::SuddenRewardADCoinCount_2;
    return ZuDataManager::SuddenRewardADCoinCount_0;
}

void ZuUISuddenRewardAdPanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* bg = gameObject().Find("Bg"))
        bgImg = bg->GetComponent<engine::Image>();
    if (engine::GameObject* a = gameObject().Find("Content Container/Content/Coin Amount"))
        rewardCoinAmountText = a->GetComponent<engine::TextLabel>();
}

void ZuUISuddenRewardAdPanel::Update() {
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

void ZuUISuddenRewardAdPanel::Show() {
    ZuUIScenePanel::Show();
    const int watched =
        ZuDataManager::Instance ? ZuDataManager::Instance->suddenRewardADWatchCount : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "+ %d", CoinAmountFor(watched));
    if (rewardCoinAmountText) {
        rewardCoinAmountText->SetText(buf);
        ZuUITrace::Text(engine(), rewardCoinAmountText->gameObject(), buf);
    }
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowBackBtn();
}

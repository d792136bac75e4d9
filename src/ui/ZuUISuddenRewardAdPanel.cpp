/*
 * ShowOffer() renews the content and then calls Show(), which puts the panel, the glow and the
 * back button on screen without changing the offer. Hide() leaves the amount and the button's
 * cover as they are, so a later Show() brings back the same offer, used or not.
 */
#include "ui/ZuUISuddenRewardAdPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUISuddenRewardAdContentContainer.h"

// Counts other than 1 and 2 give the first amount, so 3 pays what 0 does. The cases have to match
// RewardTypeFor() of the video button, or the label would promise a different reward from the one
// requested.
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
    if (engine::GameObject* c = gameObject().Find("Content Container"))
        contentContainer = c->GetComponent<ZuUISuddenRewardAdContentContainer>();
    if (contentContainer)
        contentContainer->Create();
}

void ZuUISuddenRewardAdPanel::Update() {
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

void ZuUISuddenRewardAdPanel::ShowOffer() {
    // Renewed before showing, so the panel does not come up with the previous offer's amount.
    if (contentContainer)
        contentContainer->NewOffer();
    Show();
}

void ZuUISuddenRewardAdPanel::Show() {
    ZuUIScenePanel::Show();
    if (contentContainer)
        contentContainer->Show();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowBackBtn();
}

void ZuUISuddenRewardAdPanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
    if (contentContainer)
        contentContainer->Hide();
}

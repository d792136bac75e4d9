/*
 * Keeps what belongs to an offer apart from what belongs to being on screen: NewOffer() writes the
 * amount and re-arms the video button, while Show() and Hide() touch only the glow. Create() has
 * to come first, since it finds the parts under "Content"; without that object they all stay null
 * and the other methods skip them.
 */
#include "ui/ZuUISuddenRewardAdContentContainer.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUIFocusEffectBg.h"
#include "ui/ZuUISuddenRewardAdPanel.h"
#include "ui/ZuUISuddenRewardAdVideoBtn.h"
#include "ui/ZuUITrace.h"

void ZuUISuddenRewardAdContentContainer::Create() {
    engine::GameObject* content = gameObject().Find("Content");
    if (!content)
        return;
    if (engine::GameObject* a = content->Find("Coin Amount"))
        rewardCoinAmountText = a->GetComponent<engine::TextLabel>();
    if (engine::GameObject* f = content->Find("Coin Focus Effect Bg"))
        coinFocusEffectBg = f->GetComponent<ZuUIFocusEffectBg>();
    // The glow waits for the offer.
    if (coinFocusEffectBg)
        coinFocusEffectBg->Hide();
    if (engine::GameObject* v = content->Find("Video Watch Btn"))
        videoBtn = v->GetComponent<ZuUISuddenRewardAdVideoBtn>();
    if (videoBtn)
        videoBtn->Create();
}

void ZuUISuddenRewardAdContentContainer::NewOffer() {
    // The button's NewOffer() below reads the same count, so the amount written and the reward
    // asked for agree: a count of 1 gives the second amount and the second reward type.
    const int watched =
        ZuDataManager::Instance ? ZuDataManager::Instance->suddenRewardADWatchCount : 0;
    // Room for "+ ", the 11 characters of the longest 32-bit number and the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "+ %d", ZuUISuddenRewardAdPanel::CoinAmountFor(watched));
    if (rewardCoinAmountText) {
        rewardCoinAmountText->SetText(buf);
        ZuUITrace::Text(engine(), rewardCoinAmountText->gameObject(), buf);
    }
    if (videoBtn)
        videoBtn->NewOffer();
}

void ZuUISuddenRewardAdContentContainer::Show() {
    if (coinFocusEffectBg)
        coinFocusEffectBg->Show();
}

void ZuUISuddenRewardAdContentContainer::Hide() {
    if (coinFocusEffectBg)
        coinFocusEffectBg->Hide();
}

/*
 * Shows the price of a continue and, on a tap, takes the coins and resumes the run. Create has to
 * come before Show, which uses the canvas group unchecked. Show writes the price, starts the
 * delayed fade and sets the cover from the continue count; OnClick reads that cover and the fade's
 * alpha back to decide whether a tap counts. A paid tap then runs in a fixed order: payment,
 * price, analytics, resume, coin counter.
 */
#include "ui/ZuUIResultContinueCoinBtn.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUIResultPanel.h"
#include "ui/ZuUISound.h"
#include "ui/ZuUITrace.h"

void ZuUIResultContinueCoinBtn::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup->alpha = 0.0f;
    if (engine::GameObject* a = gameObject().Find("Coin Amount"))
        coinAmountText = a->GetComponent<engine::TextLabel>();
    fgGameObj = gameObject().Find("Fg");
}

void ZuUIResultContinueCoinBtn::Show(float delay) {
    if (coinAmountText) {
        const int price =
            ZuDataManager::Instance ? ZuDataManager::Instance->GetContinueCoinCount() : 0;
        const std::string text = std::to_string(price);
        coinAmountText->SetText(text);
        ZuUITrace::Text(engine(), coinAmountText->gameObject(), text);
    }
    // Stays 0 until the delay is over, which is how OnClick knows that the button has not begun to
    // appear.
    canvasGroup->alpha = 0.0f;
    engine::TweenManager& tw = engine().tweens();
    tw.Fade(*canvasGroup, 1.0f, ShowDuration).SetFrom(0.0f).SetDelay(delay);
    const int used = ZuGameManager::Instance ? ZuGameManager::Instance->continueCount : 0;
    // The same limit as in OnClick: with a maximum of five, four used gives 4 > 4 and no cover,
    // five gives 5 > 4 and the cover.
    if (fgGameObj)
        fgGameObj->SetActive(used > ZuGameManager::MaxContinueCount - 1);
}

// Stops the fade but leaves alpha where it was; the parent container hides the whole offer through
// its own group.
void ZuUIResultContinueCoinBtn::Hide() {
    engine().tweens().CancelAll(&gameObject());
}

void ZuUIResultContinueCoinBtn::OnClick() {
    ZuDataManager* data = ZuDataManager::Instance;
    ZuGameManager* gm = ZuGameManager::Instance;
    // The limit holds even for a layout without its cover.
    const bool covered = (fgGameObj && fgGameObj->activeSelf()) ||
                         (gm && gm->continueCount >= ZuGameManager::MaxContinueCount);
    // Still invisible (its fade has not begun): a tap meant for something else pays nothing.
    const bool appearing = canvasGroup && canvasGroup->alpha > 0.0f;
    // Past this test data and gm are not null, so the code below uses them unchecked.
    if (covered || !appearing || !data || !gm || !ZuUIResultPanel::AcceptsChoice()) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    // The payment itself; false means it did not go through, and the coin counter draws attention
    // to the lack.
    if (!data->ContinueByUsingCoin()) {
        ZuUISound::ClickWarning(engine());
        if (ZuUINaviCoinContainer::Instance)
            ZuUINaviCoinContainer::Instance->FocusAniCurrentCoinLack();
        return;
    }
    ZuUISound::ClickNormal(engine());
    // Not counted yet, so still the price just paid.
    const int price = data->GetContinueCoinCount();
    if (ZuAnalyticsManager::Instance) {
        ZuAnalyticsManager::Instance->SubtractVirtualCurrency(
            "Coin", static_cast<float>(data->GetCurrCoin()), static_cast<float>(price),
            ZuAnalyticsSubtractVirtualCurrencyType::Continue, "");
    }
    // Has to follow the price lookup above, because the price rises with the coin continues
    // counted.
    gm->ContinuePlayState(false);
    // The change is passed as a negative number, -100 for a price of 100.
    if (ZuUINaviCoinContainer::Instance)
        ZuUINaviCoinContainer::Instance->SetCoinCount(data->GetCurrCoin(), -price);
}

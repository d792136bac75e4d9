/*
 * Checks a tap against the confirmation panel and the player's data, then buys the skin and passes
 * the result to analytics, the skin grid, the unlock screen and the coin display. The price comes
 * from SetPrice and the skin from the panel's selected button, so the panel must be shown before a
 * tap can buy. A refused tap leaves the data unchanged.
 */
#include "progression/ZuUICharacterBuyConfirmYesBtn.h"

#include <string>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "progression/ZuUICharacterBuyConfirmPanel.h"
#include "progression/ZuUICharacterItemBtn.h"
#include "progression/ZuUICharacterPanel.h"
#include "progression/ZuUICharacterScrollView.h"
#include "progression/ZuUICharacterUnlockSharePanel.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUISound.h"
#include "ui/ZuUITrace.h"

void ZuUICharacterBuyConfirmYesBtn::Create() {
    if (engine::GameObject* price = gameObject().Find("Price"))
        priceText = price->GetComponent<engine::TextLabel>();
}

// The number is stored even without a label, since OnClick charges this value and not the
// displayed text.
void ZuUICharacterBuyConfirmYesBtn::SetPrice(int price) {
    characterPrice = price;
    if (priceText) {
        priceText->SetText(std::to_string(price));
        ZuUITrace::Text(engine(), priceText->gameObject(), priceText->text());
    }
}

void ZuUICharacterBuyConfirmYesBtn::OnClick() {
    ZuUICharacterBuyConfirmPanel* confirm = ZuUICharacterBuyConfirmPanel::Instance;
    ZuDataManager* data = ZuDataManager::Instance;
    ZuUICharacterItemBtn* itemBtn = confirm ? confirm->selectedItemBtn : nullptr;
    if (!data || !itemBtn)
        return;
    const std::string name = itemBtn->GetCharacterName();
    // A second tap while the panel fades out, or coins that changed since the grid was tapped,
    // must not take coins for nothing.
    if (!confirm->isShown() || data->IsCharacterPurchased(name) ||
        data->GetCurrCoin() < characterPrice) {
        ZuUISound::ClickWarning(engine());
        // Only a lack of coins draws attention to the coin display; other refusals just sound the
        // warning. At a price of 100, a balance of 80 is refused here, while exactly 100 is
        // enough.
        if (data->GetCurrCoin() < characterPrice && ZuUINaviCoinContainer::Instance)
            ZuUINaviCoinContainer::Instance->FocusAniCurrentCoinLack();
        return;
    }

    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlaySoundCharacterUnlock();
    // Comes before the unlock screen opens, because the call acts on the panel shown last, which
    // must still be the confirmation.
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->HideLastShownScenePanel(true);
    data->BuyCharacter(name, characterPrice);
    // Read after the purchase, so analytics and the coin display get the same remaining balance:
    // 250 coins and a price of 100 give 150, with -100 as the change.
    const int coinsLeft = data->GetCurrCoin();
    if (ZuAnalyticsManager::Instance) {
        ZuAnalyticsManager::Instance->SubtractVirtualCurrency(
            "Coin", static_cast<float>(coinsLeft), static_cast<float>(characterPrice),
            ZuAnalyticsSubtractVirtualCurrencyType::BuyCharacter, name);
        ZuAnalyticsManager::Instance->BuyCharacter(name);
    }
    if (ZuUICharacterPanel::Instance)
        ZuUICharacterPanel::Instance->AddPurchasedItemCountText();
    if (ZuUICharacterScrollView::Instance)
        ZuUICharacterScrollView::Instance->SetSelectedItem(itemBtn, true);
    if (ZuUICharacterUnlockSharePanel::Instance)
        ZuUICharacterUnlockSharePanel::Instance->Show(itemBtn->GetSprite());
    if (ZuUINaviCoinContainer::Instance)
        ZuUINaviCoinContainer::Instance->SetCoinCount(coinsLeft, -characterPrice);
}

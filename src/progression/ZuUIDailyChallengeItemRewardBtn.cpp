/*
 * Pays out a finished challenge: a tap checks the parent item's state, credits the coins, moves
 * the challenge to End and updates the coin display, the menu button's count and analytics. The
 * state lives in the parent item, so Create has to supply it before a tap can pay. Lock and Unlock
 * change the cover alone and do not decide whether a tap pays.
 */
#include "progression/ZuUIDailyChallengeItemRewardBtn.h"

#include <string>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "platform/store/PlainStore.h"
#include "progression/ZuDailyChallengeManager.h"
#include "progression/ZuUIBtmMenuDailyChallengeBtn.h"
#include "progression/ZuUIDailyChallengeContentItem.h"
#include "progression/ZuUILabelText.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUIBtmMenuContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUISound.h"

void ZuUIDailyChallengeItemRewardBtn::Create(ZuUIDailyChallengeContentItem* parent) {
    parentChallengeItem = parent;
    if (engine::GameObject* a = gameObject().Find("Amount"))
        ZuUILabelText::Set(engine(), a->GetComponent<engine::TextLabel>(),
                           std::to_string(ZuDataManager::DailyChallengeItemClearCoinCount));
    fgObj = gameObject().Find("Fg");
}

void ZuUIDailyChallengeItemRewardBtn::Lock() {
    if (fgObj)
        fgObj->SetActive(true);
}

void ZuUIDailyChallengeItemRewardBtn::Unlock() {
    if (fgObj)
        fgObj->SetActive(false);
}

void ZuUIDailyChallengeItemRewardBtn::OnClick() {
    // The state guards the payout: the first paid tap sets it to End, so a second one lands in
    // this branch.
    if (!parentChallengeItem || parentChallengeItem->challengeState != ZuChallengeState::Success) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    constexpr int coins = ZuDataManager::DailyChallengeItemClearCoinCount;
    const ZuChallengeType type = parentChallengeItem->challengeType;
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlaySoundBuyCoin();
    ZuDataManager* data = ZuDataManager::Instance;
    if (data)
        data->AddCoin(coins);
    // Read after the coins are added, so the display and analytics get the new balance beside the
    // amount paid.
    const int held = data ? data->GetCurrCoin() : 0;
    if (ZuUINaviCoinContainer::Instance)
        ZuUINaviCoinContainer::Instance->SetCoinCount(held, coins);
    // The manager and the item on the screen are told separately, so both have to be moved to End;
    // the item's change also puts the cover back through Lock.
    if (ZuDailyChallengeManager::Instance)
        ZuDailyChallengeManager::Instance->SetChallengeState(type, ZuChallengeState::End);
    parentChallengeItem->SetChallengeState(ZuChallengeState::End);
    // Takes off the one that the content container added when the challenge reached Success.
    if (ZuUIBtmMenuContainer::Instance && ZuUIBtmMenuContainer::Instance->dailyChallengeBtn)
        ZuUIBtmMenuContainer::Instance->dailyChallengeBtn->SubtractRewardNotiCount();
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->AddVirtualCurrency(
            "Coin", static_cast<float>(held), static_cast<float>(coins),
            ZuAnalyticsAddVirtualCurrencyType::DailyChallenge, ZuChallengeTypeName(type));
    // Every write of the plain store already reached the disk; nothing is left to save.
}

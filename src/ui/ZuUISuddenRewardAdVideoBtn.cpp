/*
 * The cover object doubles as the offer's used mark: NewOffer() clears it, an accepted tap sets
 * it, and a tap that finds it set is refused. The count taken in NewOffer() chooses the reward.
 */
#include "ui/ZuUISuddenRewardAdVideoBtn.h"

#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "ui/ZuUISound.h"

// Has to pair with CoinAmountFor() of the panel case by case; 0, and 3 or more, give the first
// type.
ZuAdRewardType ZuUISuddenRewardAdVideoBtn::RewardTypeFor(int watchCount) {
    if (watchCount == 2)
        return ZuAdRewardType::SuddenReward_2;
    if (watchCount == 1)
        return ZuAdRewardType::SuddenReward_1;
    return ZuAdRewardType::SuddenReward_0;
}

void ZuUISuddenRewardAdVideoBtn::Create() {
    fgGameObj = gameObject().Find("Fg");
}

void ZuUISuddenRewardAdVideoBtn::NewOffer() {
    // Stored here and not read at the tap, so a count that changes in between does not part the
    // reward from the label.
    offerWatchCount =
        ZuDataManager::Instance ? ZuDataManager::Instance->suddenRewardADWatchCount : 0;
    if (fgGameObj)
        fgGameObj->SetActive(false);
}

void ZuUISuddenRewardAdVideoBtn::OnClick() {
    if (fgGameObj && fgGameObj->activeSelf()) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    // One video per offer.
    if (fgGameObj)
        fgGameObj->SetActive(true);
    // A video that never opened has not used the offer up.
    ZuADRewardVideoManager* video = ZuADRewardVideoManager::Instance;
    // A missing manager counts as a video that did not open.
    if (!video || !video->ShowAd(true, RewardTypeFor(offerWatchCount))) {
        if (fgGameObj)
            fgGameObj->SetActive(false);
        ZuUISound::ClickWarning(engine());
        return;
    }
    ZuUISound::ClickNormal(engine());
}

/*
 * Opens a rewarded video, then pays for it once. ShowAd records the reward type and the open state
 * before it calls the adapter, and the adapter's outcome comes back through DidComplete or
 * DidClose. Whichever of the two arrives first clears isShown, so the other finds nothing to do.
 * PayOut then turns the stored reward type into a continued run, coins or a shorter daily wait.
 */
#include "services/ads/ZuADRewardVideoManager.h"

#include <string>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "progression/ZuNotificationManager.h"
#include "progression/ZuUIDailyRewardContentContainer.h"
#include "progression/ZuUIDailyRewardContentItem.h"
#include "services/ads/ZuADInterstitialManager.h"
#include "services/ads/ZuADVantoro.h"
#include "services/ads/ZuAdRewardTypeName.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUIScreenBlockBtn.h"

void ZuADRewardVideoManager::Start() {
    lAdFrame = {&ZuADVantoro::EnsureOn(gameObject())};
    showIndex = 0;
}

ZuADFrame* ZuADRewardVideoManager::FrameWithAd() const {
    return ZuADFrame::FirstReady(lAdFrame, showIndex, &ZuADFrame::HasRewardVideo);
}

bool ZuADRewardVideoManager::HasAd() const {
    return FrameWithAd() != nullptr;
}

bool ZuADRewardVideoManager::ShowAd(bool soundEnable, ZuAdRewardType _rewardType) {
    ZuADFrame* frame = FrameWithAd();
    // Without a ready video nothing would ever close the blocker or bring the music back.
    if (!frame || isShown) {
        // This one warning covers both cases: no video ready, and one already open.
        engine().log().Warning("ShowAd: no rewarded video is ready for {}",
                               ZuAdRewardTypeName(_rewardType));
        return false;
    }
    // The search is repeated to store the index, which the const FrameWithAd cannot do; the next
    // search starts from this adapter.
    ZuADFrame::FirstReady(lAdFrame, showIndex, &ZuADFrame::HasRewardVideo, &showIndex);
    // 1. Memory no longer referenced goes before the video needs it.
    engine().resources().UnloadUnusedAssets();
    // 2. No interstitial right after a video.
    const float now = static_cast<float>(engine().time().time);
    ZuADInterstitialManager* interstitials = ZuADInterstitialManager::Instance;
    // The old time is kept so that a refusal can put it back. With an interstitial at 50 and a
    // video at 200, the next interstitial waits until 320; if the video is refused, the limit
    // counts from 50 again.
    const float interstitialShownTime = interstitials ? interstitials->lastAdShownTime : 0.0f;
    if (interstitials)
        interstitials->SetAdShownTime(now);
    // 3.
    const float volume = ZuDataManager::Instance ? ZuDataManager::Instance->soundVolume() : 1.0f;
    // A volume of exactly 0.1 is already silent, and without a data manager the volume counts as
    // full.
    const bool withSound = soundEnable && volume > MinSoundVolume;
    // 4, 5.
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->StopBGM();
    if (ZuUIScreenBlockBtn::Instance)
        ZuUIScreenBlockBtn::Instance->Show({0.0f, 0.0f, 0.0f, 0.0f}, ShowBlockDuration);
    // 6.
    isCompleted = false;
    // This state is set before the adapter is called, so an event raised during the call already
    // finds the video open and its reward type in place.
    isShown = true;
    rewardType = _rewardType;
    shownADFrame = frame;
    shownAdName_ = frame->adName;
    // 8 before 7: a video the network refuses to open (another full-screen ad is open) never
    // closes, so its show is undone here and not reported.
    if (!frame->ShowRewardVideo(withSound)) {
        engine().log().Warning("ShowAd: the network did not open the rewarded video for {}",
                               ZuAdRewardTypeName(_rewardType));
        // Without this reset, every later ShowAd would stop at the isShown test, as no close event
        // will come to clear it.
        isShown = false;
        shownADFrame = nullptr;
        if (interstitials)
            interstitials->SetAdShownTime(interstitialShownTime);
        ResumeAfterAd();
        return false;
    }
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->ADRewardVideoShow(shownAdName_, rewardType);
    return true;
}

void ZuADRewardVideoManager::ResumeAfterAd() {
    engine().routines().Stop(this, strEnuResumeBGM);
    engine().routines().Start(this, strEnuResumeBGM, EnuResumeBGM());
    if (ZuUIScreenBlockBtn::Instance)
        ZuUIScreenBlockBtn::Instance->Hide();
}

void ZuADRewardVideoManager::DidComplete(double /*amount*/) {
    // A reward for a video that is not open (a repeated event) pays nothing.
    if (!isShown)
        return;
    // Cleared before the payout, so a repeated completion, or the close that follows, returns at
    // its first test and neither pays nor resumes again.
    isShown = false;
    isCompleted = true;
    ResumeAfterAd();
    PayOut();
}

// Continue and the daily rewards do their own work and return from the switch; the coin rewards
// set the amount and share the code below it. An unlisted type keeps 0 and passes through without
// effect.
void ZuADRewardVideoManager::PayOut() {
    int a = 0;
    switch (rewardType) {
        case ZuAdRewardType::Continue:
            if (ZuGameManager::Instance)
                ZuGameManager::Instance->ContinuePlayState(true);
            return;
        case ZuAdRewardType::ShopCoin:
            a = engine().random().Range(ZuDataManager::MinRewardADShopCoinCount,
                                        ZuDataManager::MaxRewardADShopCoinCount + 1);
            break;
        // The three daily cases differ only in the slot index and the two constants that go with
        // it.
        case ZuAdRewardType::DailyRewardDelay_0:
            PayDailyReward(0, ZuDataManager::DailyRewardAdReduceTime_0,
                           ZuDataManager::DailyRewardDelay_0);
            return;
        case ZuAdRewardType::DailyRewardDelay_1:
            PayDailyReward(1, ZuDataManager::DailyRewardAdReduceTime_1,
                           ZuDataManager::DailyRewardDelay_1);
            return;
        case ZuAdRewardType::DailyRewardDelay_2:
            PayDailyReward(2, ZuDataManager::DailyRewardAdReduceTime_2,
                           ZuDataManager::DailyRewardDelay_2);
            return;
        case ZuAdRewardType::SuddenReward_0:
            a = ZuDataManager::SuddenRewardADCoinCount_0;
            break;
        case ZuAdRewardType::SuddenReward_1:
            a = ZuDataManager::SuddenRewardADCoinCount_1;
            break;
        case ZuAdRewardType::SuddenReward_2:
            a = ZuDataManager::SuddenRewardADCoinCount_2;
            break;
        default:
            a = 0;
            break;
    }
    ZuDataManager* data = ZuDataManager::Instance;
    if (a > 0 && data) {
        engine().routines().Stop(this, strEnuPlaySoundBuyCoin);
        engine().routines().Start(this, strEnuPlaySoundBuyCoin, EnuPlaySoundBuyCoin());
        // The coins go in before the balance is read, so the report and the coin display both get
        // the new total: 100 coins and a reward of 30 give 130 and 30.
        data->AddCoin(a);
        if (ZuAnalyticsManager::Instance) {
            ZuAnalyticsManager::Instance->AddVirtualCurrency(
                "Coin", static_cast<float>(data->GetCurrCoin()), static_cast<float>(a),
                ZuAnalyticsAddVirtualCurrencyType::VideoADReward, ZuAdRewardTypeName(rewardType));
        }
    }
    // The shop video counts as a sudden reward too. The count depends on the type and not on the
    // amount, so it sits outside the coin block.
    const bool countsAsSudden = rewardType == ZuAdRewardType::ShopCoin ||
                                rewardType == ZuAdRewardType::SuddenReward_0 ||
                                rewardType == ZuAdRewardType::SuddenReward_1 ||
                                rewardType == ZuAdRewardType::SuddenReward_2;
    if (countsAsSudden && data) {
        data->suddenRewardADWatchCount += 1;
        if (ZuUINaviCoinContainer::Instance)
            ZuUINaviCoinContainer::Instance->SetCoinCount(data->GetCurrCoin(), a);
    }
}

// The index must be 0, 1 or 2, as PayOut passes it: it completes the saved date's key and picks
// the item on screen without a range check. The saved time is shortened first and the item told
// last. Each step stands alone, so the wait is cut even when the reward screen does not exist.
void ZuADRewardVideoManager::PayDailyReward(int index, int reduceTime, int notificationDelay) {
    if (ZuDataManager::Instance) {
        ZuDataManager::Instance->ReduceDailyRewardRemnantTime(
            ZuDataManager::strDailyRewardDatePrefix + std::to_string(index),
            static_cast<float>(reduceTime));
    }
    if (ZuNotificationManager::Instance) {
        ZuNotificationManager::Instance->AddDailyRewardLocalNotificationIfPossible(
            index, static_cast<float>(notificationDelay));
    }
    if (ZuUIDailyRewardContentContainer* c = ZuUIDailyRewardContentContainer::Instance) {
        if (ZuUIDailyRewardContentItem* item = c->arrContentItem[static_cast<size_t>(index)])
            item->DidCompleteRewardVideoAD();
    }
}

void ZuADRewardVideoManager::DidClose() {
    // Closed before the end: nothing is paid.
    if (!isShown)
        return;
    isShown = false;
    ResumeAfterAd();
}

void ZuADRewardVideoManager::DidClick() {
    // The frame outlives both the completion and the close, so a first click on the end card is
    // still reported, under the stored name and reward type. Clearing it afterwards drops the
    // repeats.
    if (!shownADFrame)
        return;
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->ADRewardVideoClick(shownAdName_, rewardType);
    shownADFrame = nullptr;
}

engine::Routine ZuADRewardVideoManager::EnuResumeBGM() {
    // The manager is looked up after the frame has passed, since it may be gone by then.
    co_await engine::NextFrame();
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlayBGM();
}

engine::Routine ZuADRewardVideoManager::EnuPlaySoundBuyCoin() {
    // DidComplete starts the music's return before this routine, and both wait one frame, so the
    // coin sound is not played inside the ad's own event.
    co_await engine::NextFrame();
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlaySoundBuyCoin();
}

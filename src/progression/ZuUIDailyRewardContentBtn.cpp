/*
 * Runs the button of one daily reward in two modes told apart by isDelayFinished: during the wait
 * a tap offers a video, afterwards it pays the coins and starts the next wait. Create ties the
 * button to its item and loads the coins and delay for its index. The two show methods switch mode
 * and look, and the ongoing one also starts a routine that keeps the cover in step with whether a
 * video is ready.
 */
#include "progression/ZuUIDailyRewardContentBtn.h"

#include <cstdio>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "progression/ZuDailyRewardClock.h"
#include "progression/ZuNotificationManager.h"
#include "progression/ZuUIDailyRewardContentItem.h"
#include "progression/ZuUILabelText.h"
#include "progression/ZuUITimeText.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISound.h"

namespace {
constexpr const char* kCheckHasVideoRoutine = "EnuCheckHasVideo";
const glm::vec4 kOngoingColor{0.0f, 112.0f / 255.0f, 224.0f / 255.0f, 1.0f};
const glm::vec4 kFinishedColor{180.0f / 255.0f, 48.0f / 255.0f, 241.0f / 255.0f, 1.0f};

void SetImageEnabled(engine::Image* i, bool on) {
    if (i)
        i->SetEnabled(on);
}
}  // namespace

// A button without an item gives -1; Create and OnClick test the index before they look anything
// up by it.
int ZuUIDailyRewardContentBtn::index() const {
    return parentContentItem ? parentContentItem->itemIndex : -1;
}

void ZuUIDailyRewardContentBtn::Create(ZuUIDailyRewardContentItem* item) {
    parentContentItem = item;
    engine::GameObject& o = gameObject();
    img = o.GetComponent<engine::Image>();
    if (engine::GameObject* c = o.Find("Icon AD"))
        iconADImg = c->GetComponent<engine::Image>();
    if (engine::GameObject* c = o.Find("Icon Coin"))
        iconCoinImg = c->GetComponent<engine::Image>();
    if (engine::GameObject* c = o.Find("Text"))
        text = c->GetComponent<engine::TextLabel>();
    fgGameObj = o.Find("Fg");
    const int i = index();
    // The index comes from the item, so its itemIndex has to be set before Create; with an invalid
    // one the coins and delay are not loaded.
    if (!ZuDailyRewardClock::IsValidIndex(i)) {
        engine().log().Error("ZuUIDailyRewardContentBtn - itemIndex ({}) is not defined.", i);
        return;
    }
    dailyRewardCoin = ZuDailyRewardClock::Coins(i);
    dailyRewardDelay = ZuDailyRewardClock::Delay(i);
}

void ZuUIDailyRewardContentBtn::ShowRewardDelayOngoing() {
    // Stopped before the start below, so repeated calls leave a single polling routine running.
    engine().routines().Stop(this, kCheckHasVideoRoutine);
    isDelayFinished = false;
    if (img)
        img->color = kOngoingColor;
    SetImageEnabled(iconADImg, true);
    SetImageEnabled(iconCoinImg, false);
    // Covered at first; the routine lifts the cover when a check finds a video, at the earliest
    // one step from now.
    if (fgGameObj)
        fgGameObj->SetActive(true);
    // Seconds become whole hours with the fraction dropped: 7200 gives 2 and 5400 gives 1.
    ZuUILabelText::Set(engine(), text,
                       ZuUITimeText::ForGame().LessHours(
                           static_cast<int>(ZuDailyRewardClock::AdReduceTime(index()) / 3600.0f)));
    engine().routines().Start(this, kCheckHasVideoRoutine, EnuCheckHasVideo());
}

engine::Routine ZuUIDailyRewardContentBtn::EnuCheckHasVideo() {
    for (;;) {
        co_await engine::WaitForSeconds(CheckHasVideoStep);
        const bool hasAd =
            ZuADRewardVideoManager::Instance && ZuADRewardVideoManager::Instance->HasAd();
        // Set on each pass in both directions, since a video that was ready may no longer be.
        if (fgGameObj)
            fgGameObj->SetActive(!hasAd);
    }
}

void ZuUIDailyRewardContentBtn::ShowRewardDelayFinished() {
    // The polling has to end first, or a later pass could put the cover back over a reward that is
    // ready.
    engine().routines().Stop(this, kCheckHasVideoRoutine);
    isDelayFinished = true;
    if (img)
        img->color = kFinishedColor;
    SetImageEnabled(iconADImg, false);
    SetImageEnabled(iconCoinImg, true);
    if (fgGameObj)
        fgGameObj->SetActive(false);
    char buf[24];
    // The sign and space, at most 11 characters of a 32-bit number and the terminator make 14
    // bytes, well within the buffer.
    std::snprintf(buf, sizeof buf, "+ %d", dailyRewardCoin);
    ZuUILabelText::Set(engine(), text, buf);
}

void ZuUIDailyRewardContentBtn::OnClick() {
    const int i = index();
    if (!ZuDailyRewardClock::IsValidIndex(i))
        return;
    if (!isDelayFinished) {
        ZuADRewardVideoManager* video = ZuADRewardVideoManager::Instance;
        // The cover may be up to one step old, so the video is asked for again at the moment of
        // the tap.
        if (!video || !video->HasAd()) {
            ZuUISound::ClickWarning(engine());
            return;
        }
        ZuUIScreenBlockBtn* block = ZuUIScreenBlockBtn::Instance;
        // Raised before the video is requested, so the waiting block is already up while it opens;
        // when the request is accepted this method leaves it up.
        if (block)
            block->ShowWaiting();
        if (!video->ShowAd(true, ZuDailyRewardClock::AdRewardType(i))) {
            // Refused: the screen is usable at once; the waiting block is ours unless a video
            // is open.
            if (block && !video->isShown)
                block->Hide();
            ZuUISound::ClickWarning(engine());
            return;
        }
        // The tap ends here with no coins paid and the button still in its waiting mode.
        ZuUISound::ClickNormal(engine());
        return;
    }
    if (parentContentItem) {
        // The ready look may stand from before the clock went back: pay only a wait that has
        // passed on the clock now.
        parentContentItem->CalcRemainingTime();
        if (parentContentItem->remainingTime > 0.0f) {
            ZuUISound::ClickWarning(engine());
            parentContentItem->Show();
            return;
        }
    }
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlaySoundBuyCoin();
    ZuDataManager* data = ZuDataManager::Instance;
    if (!data)
        return;
    // Coins first, each a whole write of its own file: a kill between the two leaves the
    // reward paid and still ready rather than used and unpaid.
    data->AddCoin(dailyRewardCoin);
    // The present time is stored as the start of the next wait under this index's key, before the
    // item is shown again below.
    data->SetDailyRewardStartDate(ZuDailyRewardClock::StartDateKey(i), engine().clock().Now());
    // The full delay is passed on, because the wait has only just begun.
    if (ZuNotificationManager::Instance)
        ZuNotificationManager::Instance->AddDailyRewardLocalNotificationIfPossible(
            i, dailyRewardDelay);
    // Read after the coins are added, so analytics and the coin display both get the new balance
    // and the amount paid.
    const int coins = data->GetCurrCoin();
    if (ZuAnalyticsManager::Instance) {
        ZuAnalyticsManager::Instance->AddVirtualCurrency(
            "Coin", static_cast<float>(coins), static_cast<float>(dailyRewardCoin),
            ZuAnalyticsAddVirtualCurrencyType::DailyReward, "");
    }
    if (ZuUINaviCoinContainer::Instance)
        ZuUINaviCoinContainer::Instance->SetCoinCount(coins, dailyRewardCoin);
    if (parentContentItem)
        parentContentItem->Show();
}

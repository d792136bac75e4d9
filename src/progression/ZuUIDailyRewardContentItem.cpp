/*
 * Takes one reward from waiting to ready. Create finds the child objects, and Show then either
 * presents the finished state or starts the countdown routine, which presents that state when it
 * ends. The wait is worked out from a saved start date and the current time, so the countdown can
 * stop while the screen is hidden. After a watched video the routine is stopped and a chain of
 * three tweens drives the time label, then hands it back to the routine if time is left.
 */
#include "progression/ZuUIDailyRewardContentItem.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "progression/ZuDailyRewardClock.h"
#include "progression/ZuUIDailyRewardContentBtn.h"
#include "progression/ZuUIDailyRewardContentItemNotiBtn.h"
#include "progression/ZuUILabelText.h"
#include "progression/ZuUITimeText.h"

namespace {
// The routine is started and stopped by this name, so the calls to Start and Stop must all use the
// same one.
constexpr const char* kRemainingTimeRoutine = "EnuRemainingTime";
// Used for both growing and shrinking, so the whole video animation lasts 0.3 + 1 + 0.3 = 1.6 s.
constexpr float kGrowDuration = 0.3f;
constexpr float kCountDuration = 1.0f;
}  // namespace

size_t ZuUIDailyRewardContentItem::FormatTime(float seconds, char* buf, size_t size) {
    return ZuUITimeText().Format(seconds, buf, size);
}

std::string ZuUIDailyRewardContentItem::TimeText(float seconds) {
    return ZuUITimeText().Text(seconds);
}

void ZuUIDailyRewardContentItem::Create(int index) {
    // Must be set before the reminder button is created below, since that button reads the index
    // back through its parent.
    itemIndex = index;
    timeUnits = ZuUITimeText::ForGame();
    engine::GameObject& o = gameObject();
    coinFocusEffectBg.Find(o, "Coin Focus Effect Bg");
    if (engine::GameObject* c = o.Find("Reward Count")) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "+ %d", ZuDailyRewardClock::Coins(index));
        ZuUILabelText::Set(engine(), c->GetComponent<engine::TextLabel>(), buf);
    }
    if (engine::GameObject* t = o.Find("Time Icon"))
        timeIconImg = t->GetComponent<engine::Image>();
    if (engine::GameObject* t = o.Find("Time Text"))
        timeText = t->GetComponent<engine::TextLabel>();
    if (engine::GameObject* t = o.Find("Reward Text"))
        rewardText = t->GetComponent<engine::TextLabel>();
    if (engine::GameObject* b = o.Find("Content Btn"))
        contentBtn = b->GetComponent<ZuUIDailyRewardContentBtn>();
    if (engine::GameObject* b = o.Find("Noti Btn"))
        itemNotiBtn = b->GetComponent<ZuUIDailyRewardContentItemNotiBtn>();
    if (contentBtn)
        contentBtn->Create(this);
    if (itemNotiBtn)
        itemNotiBtn->Create(this);
    CalcRemainingTime();
}

void ZuUIDailyRewardContentItem::CalcRemainingTime() {
    dailyRewardDelay = ZuDailyRewardClock::Delay(itemIndex);
    const engine::DateTime now = engine().clock().Now();
    // Without saved data the start is placed one full delay in the past: a delay of 3600 s is
    // taken to have begun 3600 s ago, which leaves nothing to wait for.
    if (ZuDataManager::Instance)
        dailyRewardStartDate = ZuDailyRewardClock::StartDate(*ZuDataManager::Instance, itemIndex);
    else
        dailyRewardStartDate = now.AddSeconds(-static_cast<double>(dailyRewardDelay));
    const float r = ZuDailyRewardClock::RemainingTime(dailyRewardDelay, dailyRewardStartDate, now);
    // An overdue reward can give a negative result; -12, for example, is stored as 0.
    remainingTime = r > 0.0f ? r : 0.0f;
}

void ZuUIDailyRewardContentItem::WriteTime(float seconds) {
    char buf[64];
    const size_t n = timeUnits.Format(seconds, buf, sizeof buf);
    ZuUILabelText::Set(engine(), timeText, std::string_view(buf, n));
}

void ZuUIDailyRewardContentItem::Show() {
    // The language may have changed since the screen was last shown.
    timeUnits = ZuUITimeText::ForGame();
    // Hide can cancel a grow or shrink tween halfway, which leaves the label at an in-between
    // scale, so it is put back to normal here.
    if (timeText)
        timeText->transform().SetLocalScale(glm::vec3(1.0f));
    CalcRemainingTime();
    if (remainingTime <= 0.0f)
        ShowRewardDelayFinished();
    else
        engine().routines().Start(this, kRemainingTimeRoutine, EnuRemainingTime());
    if (itemNotiBtn)
        itemNotiBtn->Show();
}

// The final look, shared by Show, the countdown and the video animation. It undoes what
// EnuRemainingTime sets up at its start, so a part added to one of them has to be handled in the
// other too.
void ZuUIDailyRewardContentItem::ShowRewardDelayFinished() {
    coinFocusEffectBg.Show();
    if (timeText)
        timeText->SetEnabled(false);
    if (timeIconImg)
        timeIconImg->SetEnabled(false);
    if (rewardText)
        rewardText->SetEnabled(true);
    if (contentBtn)
        contentBtn->ShowRewardDelayFinished();
}

// Answers from the button's flag and not from remainingTime, so without a button it is false even
// when the wait is over.
bool ZuUIDailyRewardContentItem::isDelayFinished() const {
    return contentBtn && contentBtn->isDelayFinished;
}

engine::Routine ZuUIDailyRewardContentItem::EnuRemainingTime() {
    if (contentBtn)
        contentBtn->ShowRewardDelayOngoing();
    coinFocusEffectBg.Hide();
    if (timeText)
        timeText->SetEnabled(true);
    if (timeIconImg)
        timeIconImg->SetEnabled(true);
    if (rewardText)
        rewardText->SetEnabled(false);
    while (remainingTime > 0.0f) {
        WriteTime(remainingTime);
        co_await engine::WaitForSeconds(RemainingTimeStep);
        // Worked out from the clock instead of subtracting 0.2 s per step, so late frames add no
        // error. The start date is the one read by the last CalcRemainingTime; a newly saved date
        // has no effect until that runs again. The value is not clamped here, but one below zero
        // just ends the loop and is not written to the label.
        remainingTime = ZuDailyRewardClock::RemainingTime(dailyRewardDelay, dailyRewardStartDate,
                                                          engine().clock().Now());
    }
    ShowRewardDelayFinished();
}

void ZuUIDailyRewardContentItem::Hide() {
    coinFocusEffectBg.Hide();
    // The routine and the tweens both write to the time label, so both are stopped; the next Show
    // works out the wait afresh.
    engine().routines().Stop(this, kRemainingTimeRoutine);
    if (timeText)
        engine().tweens().CancelAll(&timeText->gameObject());
    if (itemNotiBtn)
        itemNotiBtn->Hide();
}

void ZuUIDailyRewardContentItem::AllowedNotification() {
    if (itemNotiBtn)
        itemNotiBtn->Show();
}

void ZuUIDailyRewardContentItem::DidCompleteRewardVideoAD() {
    // Stopped first, so that the countdown does not write to the label during the animation.
    // remainingTime keeps its last value, which is the number the animation counts from.
    engine().routines().Stop(this, kRemainingTimeRoutine);
    // With no wait left or no label the animation is skipped, and the finished state is shown only
    // if a fresh calculation gives 0.
    if (remainingTime <= 0.0f || !timeText) {
        CalcRemainingTime();
        if (remainingTime <= 0.0f)
            ShowRewardDelayFinished();
        return;
    }
    engine::TweenManager& tw = engine().tweens();
    engine::Transform& t = timeText->transform();
    tw.CancelAll(&timeText->gameObject());
    // Each stage starts in the completion callback of the one before: grow, count down, shrink.
    // Cancelling the label's tweens therefore also has to stop the stages that have not started
    // yet.
    tw.Scale(t, glm::vec3(1.1f, 1.2f, 1.0f), kGrowDuration)
        .SetEase(engine::Ease::OutBack)
        .SetUseRealTime(true)
        .SetOnComplete([this] {
            // Saved before CalcRemainingTime overwrites it. If the wait falls from 7200 s to 3600
            // s, the English label runs from 2h 0m to 1h 0m within one second.
            const float before = remainingTime;
            CalcRemainingTime();
            engine()
                .tweens()
                .Value(&timeText->gameObject(), before, remainingTime, kCountDuration,
                       [this](float v) { WriteTime(v); })
                .SetUseRealTime(true)
                .SetOnComplete([this] {
                    // The count took a second, so its end value is already out of date; the wait
                    // is read again and the label corrected.
                    CalcRemainingTime();
                    WriteTime(remainingTime);
                    engine()
                        .tweens()
                        .Scale(timeText->transform(), glm::vec3(1.0f), kGrowDuration)
                        .SetEase(engine::Ease::InBack)
                        .SetUseRealTime(true)
                        .SetOnComplete([this] {
                            // Shrinking took time as well, so this last reading decides between
                            // the finished state and a new countdown.
                            CalcRemainingTime();
                            WriteTime(remainingTime);
                            if (remainingTime <= 0.0f)
                                ShowRewardDelayFinished();
                            else if (gameObject().activeInHierarchy())
                                // The countdown runs only while the screen is shown.
                                engine().routines().Start(this, kRemainingTimeRoutine,
                                                          EnuRemainingTime());
                        });
                });
        });
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "DailyRewardGame.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "platform/localization/Localization.h"
#include "platform/store/AtomicFile.h"
#include "progression/ZuUIBtmMenuDailyRewardBtn.h"
#include "progression/ZuUIDailyRewardContentItemNotiBtn.h"
#include "progression/ZuUITimeText.h"
#include "ui/ZuUIBtmMenuContainer.h"

namespace {

struct TimeCase {
    const char* name;
    float seconds;
    const char* text;
};
const TimeCase kTimeCases[] = {
    {"UnderAMinute", 59.9f, "59s"},
    {"OneMinute", 60.0f, "1m 0s"},
    {"MinutesAndSeconds", 725.0f, "12m 5s"},
    {"UnderAnHour", 3599.0f, "59m 59s"},
    {"OneHour", 3600.0f, "1h 0m"},
    {"HoursAndMinutes", 14340.0f, "3h 59m"},
    {"OneDay", 86400.0f, "1d 0h"},
    {"DaysAndHours", 604799.0f, "6d 23h"},
    {"Zero", 0.0f, "0s"},
    {"NegativeReadsAsZero", -42.0f, "0s"},
};

class TimeTextTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTextTest, ShowsTheLargestTwoUnits) {
    EXPECT_EQ(ZuUIDailyRewardContentItem::TimeText(GetParam().seconds), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Daily, TimeTextTest, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The countdown's words come from the game's own table: English reads as above, German in
// its own units.
struct LocalTimeCase {
    const char* name;
    const char* language;
    float seconds;
    const char* text;
};
const LocalTimeCase kLocalTimeCases[] = {
    {"EnglishSeconds", "en", 59.9f, "59s"},
    {"EnglishMinutes", "en", 725.0f, "12m 5s"},
    {"EnglishHours", "en", 14340.0f, "3h 59m"},
    {"EnglishDays", "en", 604799.0f, "6d 23h"},
    {"GermanSeconds", "de", 59.9f, "59 Sek."},
    {"GermanMinutes", "de", 725.0f, "12 Min. 5 Sek."},
    {"GermanHours", "de", 14340.0f, "3 Std. 59 Min."},
    {"GermanDays", "de", 604799.0f, "6 Tg. 23 Std."},
    {"GermanNegativeReadsAsZero", "de", -42.0f, "0 Sek."},
};

class LocalTimeTextTest : public ::testing::TestWithParam<LocalTimeCase> {};

TEST_P(LocalTimeTextTest, UsesTheLanguagesUnits) {
    engine::Log log;
    std::string error;
    auto table = platform::Localization::LoadDirectory(
        std::string(QB_TEST_ASSETS_DIR) + "/localization", log, &error);
    ASSERT_TRUE(table) << error;
    ASSERT_TRUE(table->SetLanguage(GetParam().language));
    EXPECT_EQ(ZuUITimeText(&*table).Text(GetParam().seconds), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Daily, LocalTimeTextTest, ::testing::ValuesIn(kLocalTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocalTimeTextTest, AShortBufferIsCutAndTerminated) {
    char buf[6];
    EXPECT_EQ(ZuUITimeText().Format(14340.0f, buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "3h 59");
}

struct RemainingCase {
    const char* name;
    double sinceStart;  // seconds from the start date to now
    float remaining;
};
const RemainingCase kRemainingCases[] = {
    {"ClockADayBeforeTheStart", -86400.0, 100800.0f},
    {"AtTheStart", 0.0, 14400.0f},
    {"AMinuteIn", 60.0, 14340.0f},
    {"JustReady", 14400.0, 0.0f},
    {"LongReady", 20000.0, -5600.0f},
};

class RemainingTimeTest : public ::testing::TestWithParam<RemainingCase> {};

// The wait counts on the clock alone: a clock before the start shows more than the full wait.
TEST_P(RemainingTimeTest, IsTheWaitLessTheTimeSinceTheStart) {
    const auto start = engine::DateTime::FromCivil(2026, 3, 2, 10);
    EXPECT_FLOAT_EQ(
        ZuDailyRewardClock::RemainingTime(14400.0f, start, start.AddSeconds(GetParam().sinceStart)),
        GetParam().remaining);
}
INSTANTIATE_TEST_SUITE_P(Daily, RemainingTimeTest, ::testing::ValuesIn(kRemainingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyRewardScreenTest, FirstLaunchShowsEveryRewardReadyAndTheMenuButtonPulses) {
    DailyRewardGame g;
    auto* btn = ZuUIBtmMenuContainer::Instance->dailyRewardBtn;
    ASSERT_NE(btn, nullptr);
    EXPECT_TRUE(btn->isPulsing());
    g.OpenScreen();
    const char* coins[] = {"+ 50", "+ 100", "+ 300"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(g.item(i).isDelayFinished());
        EXPECT_EQ(g.item(i).contentBtn->text->text(), coins[i]);
        EXPECT_TRUE(g.item(i).rewardText->enabled());
        EXPECT_FALSE(g.item(i).timeText->enabled());
        EXPECT_FALSE(g.item(i).contentBtn->fgGameObj->activeSelf());
        // No permission yet: the reminder switches are hidden.
        EXPECT_FALSE(g.item(i).itemNotiBtn->gameObject().activeSelf());
    }
    EXPECT_TRUE(ZuUIDailyRewardPanel::Instance->notiPermissionContainerObj->activeSelf());
}

TEST(DailyRewardScreenTest, MenuButtonWaitsForTheFirstRewardToBeReady) {
    DailyRewardGame g;
    for (int i = 0; i < 3; ++i)
        g.LeaveRemaining(i, 30.0 + i);
    ZuUIBtmMenuContainer::Instance->Hide();
    g.game->RunSeconds(0.5);
    ZuUIBtmMenuContainer::Instance->Show();
    g.game->RunSeconds(20.0);
    EXPECT_FALSE(ZuUIBtmMenuContainer::Instance->dailyRewardBtn->isPulsing());
    g.game->RunSeconds(15.0);
    EXPECT_TRUE(ZuUIBtmMenuContainer::Instance->dailyRewardBtn->isPulsing());
}

TEST(DailyRewardScreenTest, TakingARewardPaysItsCoinsAndStartsTheWait) {
    DailyRewardGame g;
    g.OpenScreen();
    const int before = g.data().GetCurrCoin();
    g.Take(0);
    EXPECT_EQ(g.data().GetCurrCoin(), before + 50);
    EXPECT_FALSE(g.item(0).isDelayFinished());
    g.game->RunSeconds(0.5);
    EXPECT_EQ(g.timeText(0), "3h 59m");
    EXPECT_EQ(g.item(0).contentBtn->text->text(), "- 1h");
    EXPECT_TRUE(g.item(0).timeText->enabled());
    EXPECT_FALSE(g.item(0).rewardText->enabled());
    // A second tap while waiting asks for a video instead of paying again.
    g.Take(0);
    EXPECT_EQ(g.data().GetCurrCoin(), before + 50);
    ASSERT_EQ(g.video->shown.size(), 1u);
    EXPECT_EQ(g.video->shown[0], ZuAdRewardType::DailyRewardDelay_0);
}

TEST(DailyRewardScreenTest, AGermanPlayerReadsTheWaitInGermanUnits) {
    DailyRewardGame g("2026-03-01T10:00:00", {}, "de");
    g.OpenScreen();
    g.Take(0);
    g.Take(2);
    g.game->RunSeconds(0.5);
    EXPECT_EQ(g.timeText(0), "3 Std. 59 Min.");
    EXPECT_EQ(g.item(0).contentBtn->text->text(), "- 1 Std.");
    EXPECT_EQ(g.timeText(2), "6 Tg. 23 Std.");
    EXPECT_EQ(g.item(2).contentBtn->text->text(), "- 12 Std.");
}

TEST(DailyRewardScreenTest, TheVideoButtonIsCoveredWhileNoVideoIsReady) {
    DailyRewardGame g;
    g.OpenScreen();
    g.Take(1);
    g.video->ready = false;
    g.game->RunSeconds(0.6);
    EXPECT_TRUE(g.item(1).contentBtn->fgGameObj->activeSelf());
    g.Take(1);
    EXPECT_TRUE(g.video->shown.empty());
    g.video->ready = true;
    g.game->RunSeconds(0.6);
    EXPECT_FALSE(g.item(1).contentBtn->fgGameObj->activeSelf());
}

TEST(DailyRewardScreenTest, AVideoTakesAnHourOffWithTheCountDownAnimation) {
    DailyRewardGame g;
    g.OpenScreen();
    g.Take(0);
    g.game->RunSeconds(0.5);
    ASSERT_EQ(g.timeText(0), "3h 59m");
    g.PayVideo(0);
    g.game->RunSeconds(0.3);
    EXPECT_GT(g.item(0).timeText->transform().localScale().y, 1.05f);
    g.game->RunSeconds(0.5);
    const std::string midway = g.timeText(0);
    EXPECT_NE(midway, "3h 59m");
    EXPECT_NE(midway, "2h 59m");
    g.game->RunSeconds(1.5);
    EXPECT_EQ(g.timeText(0), "2h 59m");
    EXPECT_FLOAT_EQ(g.item(0).timeText->transform().localScale().y, 1.0f);
    EXPECT_FALSE(g.item(0).isDelayFinished());
}

TEST(DailyRewardScreenTest, AVideoWithFortyMinutesLeftEndsInTheReadyLook) {
    DailyRewardGame g;
    g.LeaveRemaining(0, 2400.0);
    g.OpenScreen();
    ASSERT_EQ(g.timeText(0), "39m 59s");
    g.PayVideo(0);
    g.game->RunSeconds(2.5);
    EXPECT_EQ(g.timeText(0), "0s");
    EXPECT_TRUE(g.item(0).isDelayFinished());
    EXPECT_TRUE(g.item(0).rewardText->enabled());
    EXPECT_EQ(g.item(0).contentBtn->text->text(), "+ 50");
}

TEST(DailyRewardScreenTest, TheCountdownReachesReadyWhileShown) {
    DailyRewardGame g;
    g.LeaveRemaining(2, 1.0);
    g.OpenScreen();
    EXPECT_FALSE(g.item(2).isDelayFinished());
    g.game->RunSeconds(1.0);
    EXPECT_TRUE(g.item(2).isDelayFinished());
}

TEST(DailyRewardScreenTest, AClockMovedBackShowsTheLongerWaitAndKeepsTheStart) {
    DailyRewardGame g;
    g.OpenScreen();
    g.Take(0);
    const engine::DateTime taken =
        g.data().GetDailyRewardStartDate(ZuDailyRewardClock::StartDateKey(0));
    g.game->RunSeconds(0.5);
    g.engine().clock().Advance(-2.0 * 86400.0);
    ZuUIDailyRewardPanel::Instance->Hide(true);
    g.game->RunSeconds(0.5);
    g.OpenScreen();
    // Two days and the 4 h wait, less the second that has passed.
    EXPECT_EQ(g.timeText(0), "2d 3h");
    EXPECT_GT(g.item(0).remainingTime, 14400.0f + 2 * 86400.0f - 5.0f);
    EXPECT_EQ(g.data().GetDailyRewardStartDate(ZuDailyRewardClock::StartDateKey(0)), taken);
    // Back where it was, the clock finds the wait where it left it.
    g.engine().clock().Advance(2.0 * 86400.0);
    g.game->RunSeconds(1.0);
    EXPECT_EQ(g.timeText(0), "3h 59m");
}

// Clock moves under a running game, as steps: "take I" (tap reward I's button while the
// screen is open), "video I" (reward I's video watched to the end), "clock S" (move the
// clock by S seconds), "reopen" (close and open the screen), "wait S" (S seconds pass).
struct ClockSequence {
    const char* name;
    std::vector<std::string> steps;
    int paidAfterFirstTake;  // coins paid by the taps after the first
    int index;               // the reward looked at in the end
    const char* timeText;    // its countdown then ("" for the ready look)
};

const ClockSequence kClockSequences[] = {
    {"BackAWeekAndForwardAgain",
     {"take 2", "clock -604800", "reopen", "clock 604800", "reopen", "take 2"},
     0,
     2,
     "6d 23h"},
    {"ReadyLookShownThenClockBack",
     {"take 0", "clock 14400", "reopen", "clock -14400", "take 0"},
     0,
     0,
     "3h 59m"},
    {"ForwardPastTheWaitPays", {"take 0", "clock 14401", "reopen", "take 0"}, 50, 0, "3h 59m"},
    {"BackForwardBackForward",
     {"take 1", "clock -86400", "reopen", "clock 86400", "clock -86400", "reopen", "clock 86400",
      "reopen", "take 1"},
     0,
     1,
     "17h 59m"},
    {"VideoSurvivesAClockMovedBack",
     {"take 0", "video 0", "wait 2", "clock -86400", "reopen", "clock 86400", "reopen"},
     0,
     0,
     "2h 59m"},
    {"VideoWithTheClockBackStillCounts",
     {"take 0", "clock -86400", "reopen", "video 0", "wait 2", "clock 86400", "reopen"},
     0,
     0,
     "2h 59m"},
};

class DailyRewardClockSequenceTest : public ::testing::TestWithParam<ClockSequence> {};

TEST_P(DailyRewardClockSequenceTest, PaysOnlyAWaitThatPassedOnTheClock) {
    const ClockSequence& c = GetParam();
    DailyRewardGame g;
    g.OpenScreen();
    int coinsAfterFirstTake = -1;
    for (const std::string& step : c.steps) {
        SCOPED_TRACE(step);
        const auto space = step.find(' ');
        const std::string verb = step.substr(0, space);
        const double arg = space == std::string::npos ? 0.0 : std::stod(step.substr(space + 1));
        if (verb == "take") {
            g.Take(static_cast<int>(arg));
            if (coinsAfterFirstTake < 0)
                coinsAfterFirstTake = g.data().GetCurrCoin();
        } else if (verb == "video") {
            g.PayVideo(static_cast<int>(arg));
        } else if (verb == "clock") {
            g.engine().clock().Advance(arg);
        } else if (verb == "reopen") {
            ZuUIDailyRewardPanel::Instance->Hide(true);
            g.game->RunSeconds(0.5);
            g.OpenScreen();
        } else if (verb == "wait") {
            g.game->RunSeconds(arg);
        }
        g.game->RunSeconds(0.3);
    }
    EXPECT_EQ(g.data().GetCurrCoin() - coinsAfterFirstTake, c.paidAfterFirstTake);
    if (*c.timeText) {
        EXPECT_FALSE(g.item(c.index).isDelayFinished());
        EXPECT_EQ(g.timeText(c.index), c.timeText);
    } else {
        EXPECT_TRUE(g.item(c.index).isDelayFinished());
    }
}
INSTANTIATE_TEST_SUITE_P(Daily, DailyRewardClockSequenceTest, ::testing::ValuesIn(kClockSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyRewardScreenTest, AClockMovedForwardMakesRewardsReadyEarly) {
    DailyRewardGame g;
    g.OpenScreen();
    g.Take(0);
    g.engine().clock().Advance(14400.0);
    g.game->RunSeconds(0.5);
    EXPECT_TRUE(g.item(0).isDelayFinished());
}

}  // namespace

namespace {

// The screen driven as a player would: taps through the event system, the script's clock.
TEST(DailyRewardScriptTest, TapsOpenTheScreenAndTakeAReward) {
    GameHarness::Options o;
    o.script =
        "0.1 call ZuDataManager.SetDailyRewardStartDate 1 2026-03-01T09:59:00\n"
        "2.0 tap Bottom Menu/Daily Reward Btn\n"
        "3.0 tap Reward Content Item 0/Content Btn\n"
        "3.5 tap Reward Content Item 1/Content Btn\n"
        "3.8 ad close\n"
        "4.0 clock -7200\n"
        "5.0 tap Noti Permission Container/Yes Btn\n"
        "5.5 tap Reward Content Item 1/Noti Btn\n";
    GameHarness g(o);
    ASSERT_TRUE(g.RunSeconds(6.0));
    const auto taps = g.Events("tap");
    ASSERT_EQ(taps.size(), 5u);
    for (const auto& t : taps)
        EXPECT_TRUE(t.value("accepted", false)) << t.dump();
    bool shown = false;
    for (const auto& p : g.Events("panel"))
        shown = shown ||
                (p.value("name", "") == "Daily Reward Panel" && p.value("action", "") == "show");
    EXPECT_TRUE(shown);
    const auto coins = g.Events("coins");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["add"], 50);
    // Reward 1 waits: its tap offers a video, closed early here, so it pays nothing.
    std::vector<std::string> ads;
    for (const auto& a : g.Events("ad"))
        if (a.value("format", "") == "reward" && a.value("action", "") != "load")
            ads.push_back(a.value("action", "") + " " + a.value("reward", ""));
    EXPECT_EQ(ads,
              (std::vector<std::string>{"show DailyRewardDelay_1", "close DailyRewardDelay_1"}));
    // Allowing schedules the two waiting rewards; reward 1's switch then cancels its own.
    std::vector<std::string> actions;
    for (const auto& n : g.Events("notification"))
        actions.push_back(n.value("action", "") + std::to_string(n.value("index", -9)));
    EXPECT_EQ(actions, (std::vector<std::string>{"schedule0", "schedule1", "cancel1"}));
    std::vector<std::string> times;
    for (const auto& t : g.Events("text"))
        if (t.value("path", "").find("Reward Content Item 1/Time Text") != std::string::npos)
            times.push_back(t["value"]);
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front(), "17h 58m");
    // Two hours back on the clock, before the start: the 18 h wait and the two hours.
    EXPECT_EQ(times.back(), "19h 58m");
    for (const auto& save : g.Events("save")) {
        if (save.value("key", "") == "dailyRewardDate_1") {
            EXPECT_LT(save.value("t", 99.0), 4.0) << "reading the wait wrote its start";
        }
    }
}

}  // namespace

// Taking a reward writes two files: its coins (the protected store) and its start date (the
// save file). A kill between the two must not leave the reward used and its coins unpaid. Each
// take is cut at every file step in turn (from that step on every write fails and the files
// stay as they were, as after a kill), and the next launch reads what was left.
TEST(DailyRewardCutTest, ATakeCutAtAnyFileStepNeverUsesTheRewardUnpaid) {
    for (const int reward : {0, 2}) {
        SCOPED_TRACE("reward " + std::to_string(reward));
        for (int cut = 0;; ++cut) {
            SCOPED_TRACE("cut at file step " + std::to_string(cut));
            const auto dir = GameHarness::FreshDir("daily-reward-cut");
            const std::string key = ZuDailyRewardClock::StartDateKey(reward);
            int coinsBefore = 0, steps = 0;
            int64_t startBefore = 0;
            {
                DailyRewardGame g("2026-03-01T10:00:00", dir);
                g.OpenScreen();
                g.LeaveRemaining(reward, -60.0);  // ready, from a start date on file
                coinsBefore = g.data().GetCurrCoin();
                startBefore = g.data().GetDailyRewardStartDate(key).micros;
                platform::AtomicFile::SetFaultHookForTesting(
                    [&steps, cut](platform::AtomicFile::Step) { return steps++ >= cut ? EIO : 0; });
                g.Take(reward);
                g.game->RunSeconds(0.5);
            }  // killed: nothing after the cut reached the files
            platform::AtomicFile::SetFaultHookForTesting(nullptr);
            DailyRewardGame next("2026-03-01T10:00:00", dir);
            const bool used = next.data().GetDailyRewardStartDate(key).micros != startBefore;
            const int paid = next.data().GetCurrCoin() - coinsBefore;
            EXPECT_TRUE(!used || paid > 0) << "the reward was used and " << paid << " coins paid";
            if (steps <= cut) {
                EXPECT_TRUE(used);  // the uncut take
                EXPECT_GT(paid, 0);
                break;
            }
            ASSERT_LT(cut, 200);
        }
    }
}

/*
 * Follows daily reward reminders through a headless game, from taking a reward or paying its video
 * to what the notification service holds. The tests act through the reward screen and the shared
 * game helper, then compare scheduled entries, the saved id for each reward and the logged events.
 * Permission comes first: until it is given, a taken reward schedules nothing. After that a reward
 * has at most one pending reminder, whose fire time follows from the saved start date and the
 * reward's wait.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DailyRewardGame.h"
#include "platform/localization/Localization.h"
#include "platform/services/DesktopNotifications.h"
#include "progression/ZuUIDailyRewardContentItemNotiBtn.h"
#include "progression/ZuUIDailyRewardNotiYesBtn.h"
#include "services/analytics/ZuAnalyticsManager.h"

namespace {

// The absolute difference, so a reminder that is too early fails a tolerance check just like one
// that is too late.
double SecondsBetween(engine::DateTime a, engine::DateTime b) {
    return std::fabs(a.SecondsSince(b));
}

// Keeps the logged notification events with the given action, in log order; an event without an
// action is matched as an empty string.
std::vector<nlohmann::json> NotificationEvents(DailyRewardGame& g, const char* action) {
    std::vector<nlohmann::json> out;
    for (auto& e : g.game->Events("notification"))
        if (e.value("action", "") == action)
            out.push_back(e);
    return out;
}

TEST(NotificationManagerTest, NothingIsScheduledBeforeThePlayerAllowsIt) {
    DailyRewardGame g;
    g.OpenScreen();
    for (int i = 0; i < 3; ++i)
        g.Take(i);
    EXPECT_TRUE(g.service().Scheduled().empty());
    EXPECT_EQ(g.savedId(0), "");
    EXPECT_TRUE(g.game->Events("notification").empty());
}

TEST(NotificationManagerTest, ARewardTakenAtEightPmIsAnnouncedAtTwoPmTheNextDay) {
    DailyRewardGame g("2026-03-01T20:00:00");
    g.AllowNotifications();
    g.OpenScreen();
    // Reward 1 has a wait of 18 hours, so 20:00 leads to 14:00 on the next day.
    g.Take(1);
    const auto s = g.service().Scheduled();
    ASSERT_EQ(s.size(), 1u);
    // The tolerance covers the game time spent on starting up and opening the screen before the
    // reward is taken.
    EXPECT_LT(SecondsBetween(s[0].fireDate, engine::DateTime::FromCivil(2026, 3, 2, 14)), 2.0);
    // The saved id is what lets a later change find and cancel this entry, so it must match the
    // one the service holds.
    EXPECT_EQ(g.savedId(1), s[0].id);
    const platform::Localization* loc = ZuGameManager::Instance->platform().localization;
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(s[0].title, loc->Get("Daily_Reward_Noti_Title"));
    EXPECT_EQ(s[0].body, loc->Get("Daily_Reward_Noti_Body"));
    EXPECT_TRUE(s[0].hasAction);
    EXPECT_EQ(s[0].largeIcon, "noti_largeIcon");
    const auto ev = NotificationEvents(g, "schedule");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["index"], 1);
    EXPECT_EQ(ev[0]["id"], s[0].id);
    EXPECT_EQ(ev[0]["fire"].get<std::string>().substr(0, 16), "2026-03-02T14:00");
}

TEST(NotificationManagerTest, AVideoReschedulesTwelveHoursEarlierAndReplacesTheId) {
    DailyRewardGame g;
    g.AllowNotifications();
    g.OpenScreen();
    g.Take(2);
    // Kept as a copy, since the video replaces the scheduled entry it is compared with.
    const auto first = g.service().Scheduled().at(0);
    g.PayVideo(2);
    const auto s = g.service().Scheduled();
    // One entry and one cancel event together show that the old reminder was withdrawn, not left
    // to fire beside the new one.
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NE(s[0].id, first.id);
    EXPECT_EQ(g.savedId(2), s[0].id);
    // The video takes 43200 seconds, twelve hours, off the wait of reward 2, and the fire time
    // moves by the same amount.
    EXPECT_LT(SecondsBetween(s[0].fireDate, first.fireDate.AddSeconds(-43200.0)), 1.0);
    EXPECT_EQ(NotificationEvents(g, "cancel").size(), 1u);
}

TEST(NotificationManagerTest, TheReminderSwitchCancelsAndReschedules) {
    DailyRewardGame g;
    g.AllowNotifications();
    g.OpenScreen();
    g.Take(0);
    ASSERT_EQ(g.service().Scheduled().size(), 1u);
    auto* sw = g.item(0).itemNotiBtn;
    ASSERT_TRUE(sw->gameObject().activeSelf());
    sw->OnClick();
    EXPECT_FALSE(sw->isTurnOn);
    EXPECT_TRUE(sw->turnOffObj->activeSelf());
    EXPECT_TRUE(g.service().Scheduled().empty());
    // Off: a video reschedules nothing.
    g.LeaveRemaining(0, 600.0);
    g.PayVideo(0);
    EXPECT_TRUE(g.service().Scheduled().empty());
    // The video above used up the remaining wait, so it is set again; a ready reward would give
    // the switch nothing to schedule.
    g.LeaveRemaining(0, 600.0);
    sw->OnClick();
    EXPECT_TRUE(sw->isTurnOn);
    const auto s = g.service().Scheduled();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_LT(SecondsBetween(s[0].fireDate, g.now().AddSeconds(600.0)), 1.0);
}

TEST(NotificationManagerTest, AReadyRewardGetsNoNotificationButLosesItsOldOne) {
    DailyRewardGame g;
    g.AllowNotifications();
    g.OpenScreen();
    g.Take(0);
    ASSERT_EQ(g.service().Scheduled().size(), 1u);
    // Half an hour is less than one video takes off, so the reward becomes ready. The old reminder
    // must be cancelled even though no new one follows.
    g.LeaveRemaining(0, 1800.0);
    g.PayVideo(0);
    EXPECT_TRUE(g.service().Scheduled().empty());
}

TEST(NotificationManagerTest, TheYesButtonAllowsAndShowsTheSwitches) {
    DailyRewardGame g;
    // Set before the screen opens, so that reward 1 is waiting while rewards 0 and 2 are ready
    // when permission is given.
    g.LeaveRemaining(1, 100.0);
    g.OpenScreen();
    ZuUIDailyRewardNotiYesBtn* yes = ZuUIDailyRewardPanel::Instance->notiPermissionContainerObj
                                         ->GetComponentInChildren<ZuUIDailyRewardNotiYesBtn>();
    ASSERT_NE(yes, nullptr);
    yes->OnClick();
    EXPECT_FALSE(ZuUIDailyRewardPanel::Instance->notiPermissionContainerObj->activeSelf());
    EXPECT_EQ(g.data().GetNotificationPermissionType(), ZuNotificationPermissionType::Permission);
    // The registered types can be read only from the desktop service, hence the cast.
    auto* desktop = dynamic_cast<platform::DesktopNotifications*>(&g.service());
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->registeredTypes(), 5u);
    // Only the waiting reward gets a notification.
    const auto s = g.service().Scheduled();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(g.savedId(1), s[0].id);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(g.item(i).itemNotiBtn->gameObject().activeSelf()) << i;
}

TEST(NotificationManagerTest, AClockMovedBackFiresWhenTheRewardIsReadyOnTheClock) {
    DailyRewardGame g;
    g.AllowNotifications();
    g.OpenScreen();
    g.Take(0);
    const engine::DateTime taken = g.now();
    // The clock now stands a day before the reward was taken. Switching the reminder off and on
    // then forces a fresh calculation from that earlier time.
    g.engine().clock().Advance(-86400.0);
    g.item(0).itemNotiBtn->OnClick();
    g.item(0).itemNotiBtn->OnClick();
    const auto s = g.service().Scheduled();
    // Measured from the moved clock the wait is 24 + 4 = 28 hours; cutting it to the normal 4
    // would announce the reward a day early.
    ASSERT_EQ(s.size(), 1u);
    // The reward is ready four hours after it was taken, however far back the clock stands.
    EXPECT_NEAR(s[0].fireDate.SecondsSince(taken), 14400.0, 1e-3);
    EXPECT_EQ(g.data().GetDailyRewardStartDate(ZuDailyRewardClock::StartDateKey(0)), taken);
}

TEST(NotificationManagerTest, ADueNotificationIsDeliveredWhileRunningAndAfterARestart) {
    // Both games use this folder, which is how the pending reminder outlives the first one.
    const auto dir = GameHarness::FreshDir("noti");
    {
        DailyRewardGame g("2026-03-01T10:00:00", dir);
        g.AllowNotifications();
        g.OpenScreen();
        g.Take(0);
        g.Take(1);
        ASSERT_EQ(g.service().Scheduled().size(), 2u);
        // Four hours is the whole wait of reward 0 but not the 18 hours of reward 1, so one is
        // delivered and the other stays scheduled. The short run afterwards gives the service time
        // to notice.
        g.engine().clock().Advance(14400.0);
        g.game->RunSeconds(0.2);
        ASSERT_EQ(g.service().Received().size(), 1u);
        EXPECT_EQ(g.service().Received()[0].appBadgeCount, 1);
        EXPECT_EQ(g.service().Scheduled().size(), 1u);
    }
    // Closed past reward 1's time: it counts as received at the next start, and the game's
    // start clears the received list.
    DailyRewardGame g("2026-03-03T10:00:00", dir);
    EXPECT_TRUE(g.service().Scheduled().empty());
    EXPECT_TRUE(g.service().Received().empty());
}

// Replaces only the launch report, with a counter.
struct LaunchAnalytics : ZuAnalyticsManager {
    int launches = 0;
    void LaunchWithLocalNotification() override { ++launches; }
};

TEST(NotificationManagerTest, OpeningFromANotificationIsReportedToAnalytics) {
    GameHarness::Options o;
    LaunchAnalytics* analytics = nullptr;
    // Runs while the harness is being built, so the counting component exists before the game's
    // own objects and the pointer is set once the constructor returns.
    o.beforeBuild = [&](engine::Engine& e) {
        analytics = &e.CreateObject("Analytics").AddComponent<LaunchAnalytics>();
    };
    GameHarness g(o);
    auto* desktop = dynamic_cast<platform::DesktopNotifications*>(
        ZuGameManager::Instance->platform().notifications);
    ASSERT_NE(desktop, nullptr);
    // Set before the next frames run, which is when the game picks it up. The count must be
    // exactly 1, so repeated frames may not report the same launch again.
    desktop->SetLaunchNotification("local-1");
    g.RunSeconds(0.2);
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->launches, 1);
}

}  // namespace

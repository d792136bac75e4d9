/*
 * Drives local notifications against a settable clock and a temporary directory: scheduling,
 * cancelling, delivery and what is kept between runs. Each Open builds a new DesktopNotifications
 * on the same directory, so dropping one and opening another stands for a restart, and opening a
 * second beside a live one reads what is already stored. Tests move time with clock.Set and then
 * call Poll. Titles put on display collect in shown, while Recorder collects the ids told to
 * listeners.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/time/DeviceClock.h"
#include "platform/services/DesktopNotifications.h"
#include "support/TempDir.h"

namespace {

using platform::DesktopNotifications;
using platform::LocalNotification;

// Every date falls in March 2026, so a test names only day, hour and minute: At(1, 20, 59) is one
// minute before At(1, 21).
engine::DateTime At(int day, int hour, int minute = 0) {
    return engine::DateTime::FromCivil(2026, 3, day, hour, minute);
}

// The id is left unset, since tests use the one Schedule returns. The body is built from the
// title, so a round trip can check both.
LocalNotification Note(const char* title, engine::DateTime fire) {
    LocalNotification n;
    n.title = title;
    n.body = std::string(title) + " body";
    n.fireDate = fire;
    n.hasAction = true;
    n.largeIcon = "noti_largeIcon";
    return n;
}

struct Recorder : platform::NotificationListener {
    std::vector<std::string> received;
    std::vector<std::string> launched;
    void OnLocalNotificationReceived(LocalNotification& n) override {
        received.push_back(n.id);
        // The notification comes by mutable reference and this change must reach the stored copy:
        // the delivery test expects Received to report a badge count of 1 afterwards.
        ++n.appBadgeCount;
    }
    void OnLaunchedWithLocalNotification(const LocalNotification& n) override {
        launched.push_back(n.id);
    }
};

class DesktopNotificationsTest : public ::testing::Test {
  protected:
    // The directory, clock, log and shown belong to the fixture, so they outlive an instance held
    // in a test body, and all instances of one test share them.
    std::unique_ptr<DesktopNotifications> Open() {
        return std::make_unique<DesktopNotifications>(
            dir.Path(), clock, log,
            [this](const LocalNotification& n) { shown.push_back(n.title); });
    }
    platform::test::TempDir dir;
    engine::DeviceClock clock{At(1, 20)};
    engine::Log log;
    std::vector<std::string> shown;
};

TEST_F(DesktopNotificationsTest, ScheduleSurvivesARestartWithEveryField) {
    std::string id;
    {
        // The inner scope destroys the first instance before the second opens, so what the second
        // one reports has to have been stored.
        auto n = Open();
        id = n->Schedule(Note("Reward", At(2, 14)));
        EXPECT_FALSE(id.empty());
    }
    auto again = Open();
    const auto s = again->Scheduled();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].id, id);
    EXPECT_EQ(s[0].title, "Reward");
    EXPECT_EQ(s[0].body, "Reward body");
    EXPECT_EQ(s[0].fireDate, At(2, 14));
    EXPECT_TRUE(s[0].hasAction);
    EXPECT_EQ(s[0].largeIcon, "noti_largeIcon");
    // Ids stay unique across runs.
    EXPECT_NE(again->Schedule(Note("Other", At(3, 9))), id);
}

TEST_F(DesktopNotificationsTest, OneDueWhileClosedIsReceivedAtTheNextStartWithoutShowing) {
    {
        auto n = Open();
        n->Schedule(Note("Early", At(1, 22)));
        n->Schedule(Note("Late", At(5, 9)));
    }
    // The clock jumps from 20:00 on day 1 to 8:00 on day 2 while no instance exists. Early, at
    // 22:00, has passed; Late, on day 5, has not.
    clock.Set(At(2, 8));
    auto n = Open();
    Recorder r;
    n->AddListener(&r);
    n->Poll();
    ASSERT_EQ(n->Received().size(), 1u);
    EXPECT_EQ(n->Received()[0].title, "Early");
    ASSERT_EQ(n->Scheduled().size(), 1u);
    EXPECT_EQ(n->Scheduled()[0].title, "Late");
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(r.received.empty());
    n->RemoveListener(&r);
}

TEST_F(DesktopNotificationsTest, OneDueWhileRunningIsShownAndToldOnce) {
    auto n = Open();
    Recorder r;
    n->AddListener(&r);
    const std::string id = n->Schedule(Note("Reward", At(1, 21)));
    clock.Set(At(1, 20, 59));
    n->Poll();
    EXPECT_TRUE(shown.empty());
    // The due time itself counts as due: nothing happens at 20:59, delivery comes at 21:00, and
    // the second Poll at that same time must add nothing.
    clock.Set(At(1, 21));
    n->Poll();
    n->Poll();
    EXPECT_EQ(shown, std::vector<std::string>{"Reward"});
    EXPECT_EQ(r.received, std::vector<std::string>{id});
    ASSERT_EQ(n->Received().size(), 1u);
    EXPECT_EQ(n->Received()[0].appBadgeCount, 1);
    EXPECT_TRUE(n->Scheduled().empty());
    n->ClearReceived();
    // A new instance sees the empty list while n is still open, so ClearReceived has to store its
    // result without waiting for the destructor.
    EXPECT_TRUE(Open()->Received().empty());
    n->RemoveListener(&r);
}

TEST_F(DesktopNotificationsTest, CancelRemovesOnlyThatIdAndUnknownIdsAreIgnored) {
    auto n = Open();
    const std::string a = n->Schedule(Note("A", At(2, 9)));
    const std::string b = n->Schedule(Note("B", At(2, 10)));
    n->Cancel("no such id");
    n->Cancel(a);
    // As n is still alive here, Cancel must already have stored the shortened list.
    ASSERT_EQ(Open()->Scheduled().size(), 1u);
    EXPECT_EQ(Open()->Scheduled()[0].id, b);
    clock.Set(At(3, 0));
    n->Poll();
    EXPECT_EQ(shown, std::vector<std::string>{"B"});
}

TEST_F(DesktopNotificationsTest, ALaunchFromANotificationIsToldOnceThereIsAListener) {
    auto n = Open();
    // The id is set before any listener exists, so the first Poll has nobody to tell and must keep
    // it. After AddListener it is told once, and the last Poll does not repeat it.
    n->SetLaunchNotification("local-7");
    n->Poll();
    Recorder r;
    n->AddListener(&r);
    n->Poll();
    n->Poll();
    EXPECT_EQ(r.launched, std::vector<std::string>{"local-7"});
    n->RemoveListener(&r);
}

TEST_F(DesktopNotificationsTest, RegisteredTypesAreKept) {
    Open()->RegisterTypes(platform::NotificationTypeBadge | platform::NotificationTypeAlert);
    // The literal 5 pins the combined value of the two flags, the same number that the
    // damaged-file cases write under types.
    EXPECT_EQ(Open()->registeredTypes(), 5u);
}

TEST_F(DesktopNotificationsTest, ADamagedScheduleStartsEmptyAndIsWrittenAgain) {
    std::ofstream(dir.File(DesktopNotifications::kFileName)) << "{ not json";
    auto n = Open();
    EXPECT_TRUE(n->Scheduled().empty());
    n->Schedule(Note("Fresh", At(2, 9)));
    EXPECT_EQ(Open()->Scheduled().size(), 1u);
}

}  // namespace

namespace {

// A damaged entry of the schedule is dropped alone; damaged top-level numbers take their
// defaults; nothing in the file can stop the game from starting.
TEST_F(DesktopNotificationsTest, DamagedEntriesAreDroppedAndTheRestKept) {
    // Where a row has a damaged entry, this one comes after it, so keeping it also shows that
    // reading goes on past the bad entry.
    const std::string good =
        R"({"id":"local-1","fire":"2030-01-01T00:00:00","title":"Kept","body":"b"})";
    const struct {
        const char* name;
        std::string file;
        size_t scheduled;
        unsigned types;
    } kCases[] = {
        {"title a number",
         R"({"version":1,"types":5,"nextId":2,"scheduled":[{"id":"local-7","fire":"2030-01-01T00:00:00","title":5},)" +
             good + R"(],"received":[]})",
         1, 5},
        {"types a word", R"({"version":1,"types":"all","nextId":2,"scheduled":[)" + good + "]}", 1,
         0},
        {"nextId a word", R"({"version":1,"types":5,"nextId":"x","scheduled":[)" + good + "]}", 1,
         5},
        {"negative types", R"({"version":1,"types":-1,"scheduled":[)" + good + "]}", 1, 0},
        {"badge a string",
         R"({"version":1,"types":5,"scheduled":[{"id":"local-7","fire":"2030-01-01T00:00:00","appBadge":"1"},)" +
             good + "]}",
         1, 5},
        {"repeat a number",
         R"({"version":1,"types":5,"scheduled":[{"id":"local-7","fire":"2030-01-01T00:00:00","repeat":2},)" +
             good + "]}",
         1, 5},
        {"list an object", R"({"version":1,"types":5,"scheduled":{"a":1},"received":[]})", 0, 5},
        {"too deep", std::string(100000, '[') + std::string(100000, ']'), 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        platform::test::TempDir fresh;
        platform::test::TempDir::Write(fresh.File(DesktopNotifications::kFileName), c.file);
        // No display callback is supplied: the kept entry fires in 2030, the new one on day 9, and
        // Poll is not called.
        DesktopNotifications n(fresh.Path(), clock, log, {});
        ASSERT_EQ(n.Scheduled().size(), c.scheduled);
        if (c.scheduled > 0) {
            EXPECT_EQ(n.Scheduled()[0].title, "Kept");
        }
        EXPECT_EQ(n.registeredTypes(), c.types);
        // A new id never repeats one in use.
        const std::vector<LocalNotification> before = n.Scheduled();
        // Rows with a damaged or absent nextId still keep local-1, so the number in the file alone
        // cannot ensure that the new id differs.
        const std::string id = n.Schedule(Note("New", At(9, 9)));
        for (const LocalNotification& old : before)
            EXPECT_NE(id, old.id);
    }
}

}  // namespace

// When the rate prompt may ask (hours of use, then hours and launches since the last prompt,
// never after a rating or a refusal), what survives a restart, and the dialog's buttons.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "platform/services/RatePrompt.h"
#include "platform/services/RatePromptDialog.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/PlainStore.h"
#include "support/TempDir.h"

namespace {
using engine::DateTime;
// AddUsage and AddSeconds count in seconds, so hours are multiplied by this: 120 hours are 432000
// seconds.
constexpr double kHour = 3600.0;

class RatePromptTest : public ::testing::Test {
  protected:
    platform::test::TempDir dir;
    engine::Log log;
    // Needs dir and log to be built first, so it has to stay below them.
    platform::PlainStore store = platform::PlainStore::Open(dir.Path(), log);
    const DateTime t0 = *DateTime::Parse("2026-01-01T00:00:00");
};

TEST_F(RatePromptTest, FirstAfter120HoursOfUseThen48HoursAnd10Launches) {
    platform::RatePrompt rate(store);
    rate.RecordLaunch(t0);
    // Stops at 431640 seconds, 360 short of the threshold. The 0.1 hour added after the check
    // makes up the difference and turns the answer to yes.
    rate.AddUsage(119.9 * kHour);
    EXPECT_FALSE(rate.CanAskNow(t0.AddSeconds(1000 * kHour))) << "calendar time does not count";
    rate.AddUsage(0.1 * kHour);
    EXPECT_TRUE(rate.CanAskNow(t0));
    // Nothing listens here, so no dialog appears, but the prompt still counts as shown and the
    // waiting time starts again.
    rate.ShowNow(t0);

    const struct {
        const char* name;
        double hours;
        int launches;
        bool ask;
    } kCases[] = {
        {"right after", 0, 0, false},
        {"48 hours, 9 launches", 48, 9, false},
        {"47 hours, 10 launches", 47, 10, false},
        {"48 hours, 10 launches", 48, 10, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory and store, since usage, launches and the time of the
        // last prompt are persisted and would carry over.
        platform::test::TempDir fresh;
        platform::PlainStore s = platform::PlainStore::Open(fresh.Path(), log);
        platform::RatePrompt r(s);
        r.RecordLaunch(t0);
        r.AddUsage(120 * kHour);
        // Counting restarts here: the launch recorded before this call does not help the "9
        // launches" case, which would otherwise reach 10 and ask.
        r.ShowNow(t0);
        r.AddUsage(c.hours * kHour);
        for (int i = 0; i < c.launches; ++i)
            r.RecordLaunch(t0);
        EXPECT_EQ(r.CanAskNow(t0), c.ask);
    }
}

TEST_F(RatePromptTest, AnswersDecideWhetherItAsksAgain) {
    const struct {
        const char* name;
        platform::RatePromptAnswer answer;
        bool asksAgain;
    } kCases[] = {
        {"remind me later", platform::RatePromptAnswer::RemindLater, true},
        {"rate", platform::RatePromptAnswer::Rate, false},
        {"don't ask", platform::RatePromptAnswer::DontAsk, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        platform::test::TempDir fresh;
        platform::PlainStore s = platform::PlainStore::Open(fresh.Path(), log);
        platform::RatePrompt r(s);
        r.AddUsage(120 * kHour);
        r.ShowNow(t0);
        r.Answer(c.answer);
        // After the answer, both conditions for a repeat are met, 48 hours and 10 launches, so
        // only the answer itself can still hold the prompt back.
        r.AddUsage(48 * kHour);
        for (int i = 0; i < 10; ++i)
            r.RecordLaunch(t0);
        EXPECT_EQ(r.CanAskNow(t0), c.asksAgain);
    }
}

TEST_F(RatePromptTest, UsageAndLaunchesSurviveARestart) {
    {
        platform::RatePrompt rate(store);
        rate.RecordLaunch(t0);
        rate.AddUsage(100 * kHour);
        rate.AddUsage(30.0);  // not yet written: less than a minute unsaved
    }                         // the app stops: the rest is written
    // Opened after the first prompt object has gone out of scope, because its end is what writes
    // the last 30 seconds.
    platform::PlainStore reopened = platform::PlainStore::Open(dir.Path(), log);
    platform::RatePrompt rate(reopened);
    // 30 seconds are about 0.0083 hours, far more than the tolerance, so losing them would fail
    // the check.
    EXPECT_NEAR(rate.UsageHours(), 100 + 30.0 / kHour, 1e-6);
    EXPECT_EQ(rate.LaunchesSinceAsked(), 1);
    // Use from before and after the restart is summed: 100 hours and 30 seconds plus 20 hours pass
    // the 120 needed for a first prompt.
    rate.AddUsage(20 * kHour);
    EXPECT_TRUE(rate.CanAskNow(t0));
}

// Stands in for the platform's opener: it notes each URL in order and reports success, so no
// browser is started.
struct NotingOpener : platform::UrlOpener {
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

TEST_F(RatePromptTest, TheDialogShowsTheTextsAndItsButtonsAnswer) {
    engine::EngineConfig config;
    config.assetsRoot = QB_TEST_ASSETS_DIR;
    engine::Engine e(config);
    platform::RatePrompt rate(store);
    rate.settings().title = "Enjoying it?";
    rate.settings().rateButton = "Rate It Now";
    NotingOpener opener;
    platform::RatePromptDialog dialog(e, rate, &opener, "https://apps.example.com/app/q");
    // Joins the two halves: ShowNow calls this listener, which opens the dialog, and the dialog's
    // buttons hand the answer back to rate.
    rate.SetShowListener([&](const platform::RatePromptSettings& s) { dialog.Show(s); });

    // Both cases use the same prompt, so their order matters: remind comes first because a rating
    // ends the asking. The counts of opened pages are running totals.
    const struct {
        const char* name;
        const char* button;
        size_t opened;
        bool asksAgain;
    } kCases[] = {
        {"remind later", "Remind Btn", 0, true},
        {"rate opens the store page", "Rate Btn", 1, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Shows the dialog at once without consulting CanAskNow; no use has been recorded at this
        // point in the first case.
        rate.ShowNow(t0);
        ASSERT_TRUE(dialog.isOpen());
        engine::GameObject* root = e.Find("Rate Prompt");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Find("Title")->GetComponent<engine::TextLabel>()->text(), "Enjoying it?");
        EXPECT_EQ(root->Find("Rate Btn/Text")->GetComponent<engine::TextLabel>()->text(),
                  "Rate It Now");
        root->Find(c.button)->GetComponent<engine::Button>()->onClick();
        EXPECT_FALSE(dialog.isOpen());
        EXPECT_EQ(opener.opened.size(), c.opened);
        // The dialog counts as closed straight after the click, but its objects are looked for
        // only after a tick, which lets the engine finish removing them.
        e.TickHeadless();
        EXPECT_EQ(e.Find("Rate Prompt"), nullptr);
        // In the first case the total is just 48 hours, yet the prompt may ask again: the 120
        // hours apply only before the first prompt.
        rate.AddUsage(48 * kHour);
        for (int i = 0; i < 10; ++i)
            rate.RecordLaunch(t0);
        EXPECT_EQ(rate.CanAskNow(t0), c.asksAgain);
    }
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://apps.example.com/app/q"});
}

}  // namespace

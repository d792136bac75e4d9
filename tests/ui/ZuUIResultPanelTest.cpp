// The result screen: the score's count-up and its gold pulse, the staggered entrance, the
// weekly top three (hidden below three entries), the week in the title bar, and the reset when
// the screen is left.
#include <gtest/gtest.h>

#include "ResultKit.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "platform/gif/GifRecorder.h"
#include "platform/localization/Localization.h"
#include "ui/ZuUIResultContinueContainer.h"
#include "ui/ZuUIResultCurrScoreContainer.h"
#include "ui/ZuUIResultGIFShareContainerBtn.h"
#include "ui/ZuUIResultLeaderboardContainer.h"
#include "ui/ZuUIResultLeaderboardTitleBar.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUIText.h"

namespace {
using S = ZuGameState;
// This is only part of a path: the timing check below searches for it anywhere in a text event's
// path, so the event may carry any prefix.
constexpr const char* kScorePath = "Curr Score Container/Score";

// One finished run. The best flag decides whether the test leaves the stored best score alone or
// raises it first, and later which colour and motion are expected.
struct CountUpCase {
    const char* name;
    int score;
    bool best;
    std::vector<std::string> shown;  // every text the label takes, from the first 0 on
};

// The lists fit a first step of a twentieth of the score, rounded down but at least 1, that grows
// by 1 each time; a step that would pass the score lands on it instead. For 100 the steps are 5,
// 6, 7 up to 14, which reaches 95, and the next, 15, would give 110, so the label takes 100. For
// 1234 the first step is 61.
const CountUpCase kCountUps[] = {
    {"one point: a single step", 1, false, {"0", "1"}},
    {"19: step raised to 1, the sixth step would pass",
     19,
     false,
     {"0", "1", "3", "6", "10", "15", "19"}},
    {"100: eleven steps",
     100,
     false,
     {"0", "5", "11", "18", "26", "35", "45", "56", "68", "81", "95", "100"}},
    {"1234 new best: grouped from 1,000 on, 18 steps",
     1234,
     true,
     {"0", "61", "123", "186", "250", "315", "381", "448", "516", "585", "655", "726", "798", "871",
      "945", "1,020", "1,096", "1,173", "1,234"}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct, so it must stay in the same namespace as CountUpCase.
void PrintTo(const CountUpCase& c, std::ostream* os) {
    *os << c.name;
}

class CountUpTest : public ResultGame, public ::testing::WithParamInterface<CountUpCase> {};

// Plays a run to the wanted score, lets the count-up finish, then compares the label's whole text
// history with the list. The timing comes from the recorded text events, and the colour and height
// from the live label.
TEST_P(CountUpTest, CountsInGrowingStepsAndEndsOnTheScore) {
    const CountUpCase& c = GetParam();
    // A best of 1,000,000 keeps 1, 19 and 100 from counting as new bests. It has to be set before
    // the run, because the result is judged against it; the assertion below confirms the outcome.
    if (!c.best)
        DM().SetBestScore(1000000);
    RunToResult(c.score);
    ASSERT_EQ(DM().isLastPlayScoreBest(), c.best);
    // Read before any more frames run, so that the delay of the first step is measured from the
    // moment the result screen was reached.
    const double shownAt = E().time().time;
    // Long enough for the longest row: 18 steps, the first at 0.6 s and 17 more at 0.05 s, end at
    // about 1.45 s.
    game->RunSeconds(3.0);
    EXPECT_EQ(Texts(kScorePath), c.shown);

    // The first step 0.6 s after the container came in, the others 0.05 s apart.
    std::vector<double> at;
    // The starting 0 is written before the count begins and is no step, so it is left out of the
    // times.
    for (const auto& j : game->Events("text"))
        if (j.value("path", "").find(kScorePath) != std::string::npos && j["value"] != "0")
            at.push_back(j["gt"].get<double>());
    // Reading the front or back of an empty vector is undefined, so the test stops here if no step
    // was recorded.
    ASSERT_FALSE(at.empty());
    EXPECT_NEAR(at.front() - shownAt, 0.6, 0.051);
    // With 18 steps the span should be 17 * 0.05 = 0.85 s. A single step gives 0 on both sides.
    // The tolerance is just over one step's interval.
    EXPECT_NEAR(at.back() - at.front(), 0.05 * static_cast<double>(at.size() - 1), 0.051);

    ZuUIText& label = *Panel().currScoreContainer->scoreText;
    const glm::vec4 color = label.workingColor();
    EXPECT_FLOAT_EQ(color.g, c.best ? 0.95f : 1.0f);
    EXPECT_FLOAT_EQ(color.b, c.best ? 0.5f : 1.0f);
    // A new best pulses in height; any other score keeps still.
    float tallest = 1.0f;
    // The pulse moves up and down, so one reading could catch it at rest. Twenty readings over one
    // second keep the tallest height seen.
    for (int i = 0; i < 20; ++i) {
        game->RunSeconds(0.05);
        tallest = std::max(tallest, label.transform().localScale().y);
    }
    if (c.best)
        EXPECT_GT(tallest, 1.1f);
    else
        EXPECT_FLOAT_EQ(tallest, 1.0f);
}

// Test names may hold only letters, digits and underscores, and the case names have spaces and
// colons, so the score makes the name. Two rows with the same score would therefore clash.
INSTANTIATE_TEST_SUITE_P(Scores, CountUpTest, ::testing::ValuesIn(kCountUps), [](const auto& info) {
    return "score_" + std::to_string(info.param.score);
});

using ResultPanelTest = ResultGame;

// Leaves the screen in the middle of a count and then plays a second run in the same game, to show
// that neither the old count nor its text carries over.
TEST_F(ResultPanelTest, LeavingWhileCountingStopsItAndTheNextScreenStartsFromZero) {
    RunToResult(1234);
    game->RunSeconds(0.8);  // a few steps in
    const size_t before = Texts(kScorePath).size();
    // The history begins with the 0, so more than one text means that a step was taken. The full
    // count to 1234 has 19 texts, so fewer means it is still running; otherwise the check after
    // leaving would prove nothing.
    ASSERT_GT(before, 1u);
    ASSERT_LT(before, 19u);
    GM().SetNextGameState(S::HomeBegin);
    GM().StartResultEndState();
    // The rest of the count would need well under a second, so a count that was still alive would
    // add texts in this time.
    game->RunSeconds(2.0);
    EXPECT_EQ(Texts(kScorePath).size(), before) << "no step after the screen was left";
    // The pulse and the entrance are gone too: every part is back to invisible.
    ZuUIResultPanel& p = Panel();
    EXPECT_FLOAT_EQ(Child("Continue Container").GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_FALSE(p.isShown());

    ASSERT_TRUE(game->RunUntil(S::Home));
    RunToResult(3);
    game->RunSeconds(1.5);
    const auto texts = Texts(kScorePath);
    // The history runs on across both screens, so index before is the first text of the second
    // one. This bound covers that text and at least one step, and keeps the index below in range.
    ASSERT_GE(texts.size(), before + 2);
    EXPECT_EQ(texts[before], "0");
    EXPECT_EQ(texts.back(), "3");
}

TEST_F(ResultPanelTest, PartsEnterOneAfterTheOther) {
    RunToResult(5);
    // Looks the part up and reads its alpha at each call, so the same lambda serves for every
    // moment sampled below.
    auto alpha = [this](const char* path) {
        return Child(path).GetComponent<engine::CanvasGroup>()->alpha;
    };
    // Just after the panel came in, only the score is on its way.
    game->RunSeconds(0.15);
    EXPECT_GT(alpha("Curr Score Container"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Continue Container"), 0.0f);
    // Now 0.45 s after the result began: the offer is on its way while its close button is still
    // waiting.
    game->RunSeconds(0.3);
    EXPECT_GT(alpha("Continue Container"), 0.0f);
    // The home button fades in last, 0.9 s after the offer.
    EXPECT_FLOAT_EQ(alpha("Continue Container/Close Btn"), 0.0f);
    // At 1.75 s in total the last fade must be complete, hence the exact comparison with 1.
    game->RunSeconds(1.3);
    EXPECT_FLOAT_EQ(alpha("Continue Container/Close Btn"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("Continue Container/Coin Btn"), 1.0f);
    // The run's coins are reported as earned by play.
    ASSERT_FALSE(analytics->calls.empty());
    // The balance is read back from the data manager, so the expected text follows whatever the
    // run paid out.
    EXPECT_EQ(analytics->calls.front(), "Add Coin " + std::to_string(DM().GetCurrCoin()) + " 0 5");
}

struct LeaderboardCase {
    const char* name;
    int entries;
    bool visible;
};

class WeeklyTopThreeTest : public ResultGame,
                           public ::testing::WithParamInterface<LeaderboardCase> {};

// Fills the weekly list before the run, so the data is there when the panel comes in, then checks
// the container's alpha and the texts of its rows.
TEST_P(WeeklyTopThreeTest, ShowsOnlyWithThreeEntries) {
    const LeaderboardCase& c = GetParam();
    auto& list = DM().lLeaderboardGlobalTopUserDataWeekly;
    // Ranks start at 1 and scores fall by 1000: 12345, 11345, 10345 and so on. Four-digit
    // thousands make the grouping comma visible in the score text.
    for (int i = 0; i < c.entries; ++i)
        list.push_back(
            {"id" + std::to_string(i), "Player " + std::to_string(i), i + 1, 12345 - i * 1000});
    RunToResult(4);
    game->RunSeconds(1.5);
    const float a = Child("Leaderboard Container").GetComponent<engine::CanvasGroup>()->alpha;
    EXPECT_FLOAT_EQ(a, c.visible ? 1.0f : 0.0f);
    // A hidden board must not have been filled either: the first row's name has no text in its
    // whole history.
    if (!c.visible) {
        EXPECT_TRUE(Texts("Item 0/Name").empty());
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const std::string item = "Item " + std::to_string(i);
        // The whole history is compared, not just the last text, so a rank or name that was
        // written twice would fail here.
        EXPECT_EQ(Texts(item + "/Rank"), std::vector<std::string>{std::to_string(i + 1)});
        EXPECT_EQ(Texts(item + "/Name"), std::vector<std::string>{"Player " + std::to_string(i)});
    }
    EXPECT_EQ(Texts("Item 0/Score").back(), "Best Score : 12,345");
    EXPECT_EQ(Texts("Item 2/Score").back(), "Best Score : 10,345");
}

INSTANTIATE_TEST_SUITE_P(ResultPanel, WeeklyTopThreeTest,
                         ::testing::Values(LeaderboardCase{"NoEntries", 0, false},
                                           LeaderboardCase{"TwoEntries", 2, false},
                                           LeaderboardCase{"ExactlyThree", 3, true},
                                           LeaderboardCase{"MoreThanThree", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the container's update by hand while the screen is up, first with a changed full list and
// then with one too short to show.
TEST_F(ResultPanelTest, RefreshWhileShownRewritesRowsAndShortListIsRefused) {
    auto& list = DM().lLeaderboardGlobalTopUserDataWeekly;
    list = {{"a", "Ann", 1, 900}, {"b", "Bo", 2, 800}, {"c", "Cy", 3, 700}};
    RunToResult(4);
    game->RunSeconds(1.5);
    // Changing the list alone does not call the board; the update on the next line is what has to
    // bring the new name and score to the row.
    list[0] = {"d", "Di", 1, 5000};
    Panel().leaderboardContainer->UpdateItemData();
    EXPECT_EQ(Texts("Item 0/Name").back(), "Di");
    EXPECT_EQ(Texts("Item 0/Score").back(), "Best Score : 5,000");

    // One entry is below the three the board needs. The update must leave the rows alone and log a
    // warning that names the count.
    list.resize(1);
    Panel().leaderboardContainer->UpdateItemData();
    EXPECT_EQ(Texts("Item 1/Name").back(), "Bo") << "rows keep what they show";
    bool warned = false;
    for (const auto& j : game->Events("log"))
        warned = warned || j.value("msg", "").find("1 weekly entries") != std::string::npos;
    EXPECT_TRUE(warned);
}

struct WeekCase {
    const char* name;
    const char* now;
    const char* language;
    const char* text;
};
// Each text runs from the Sunday on or before the date to the Sunday after. 2026-12-30 is a
// Wednesday, so three days back gives December 27, and seven days on gives January 3. The last
// check of the test reads row 2 by index, so a row inserted above it would change what that check
// uses.
const WeekCase kWeeks[] = {
    {"Sunday is the first day", "2026-03-01T10:00:00", "en", "March 1 ~ March 8"},
    {"Saturday is the last day", "2026-03-07T23:59:00", "en", "March 1 ~ March 8"},
    {"a week over the new year", "2026-12-30T08:00:00", "en", "December 27 ~ January 3"},
    {"German day-month pattern", "2026-12-30T08:00:00", "de", "27. Dezember bis 3. Januar"},
};

TEST(ResultLeaderboardTitleBarTest, WeekRunsFromLastSundayToTheNextInTheLanguagesPattern) {
    engine::Log log;
    std::string error;
    auto loc = platform::Localization::LoadDirectory(
        std::string(QB_TEST_ASSETS_DIR) + "/localization", log, &error);
    ASSERT_TRUE(loc) << error;
    for (const WeekCase& c : kWeeks) {
        SCOPED_TRACE(c.name);
        // All cases share one table, so each sets its own language and does not depend on the row
        // before it.
        ASSERT_TRUE(loc->SetLanguage(c.language));
        const auto now = engine::DateTime::Parse(c.now);
        ASSERT_TRUE(now);
        EXPECT_EQ(ZuUIResultLeaderboardTitleBar::WeekText(*now, &*loc), c.text);
    }
    // Without a table the English pattern stands in.
    EXPECT_EQ(
        ZuUIResultLeaderboardTitleBar::WeekText(*engine::DateTime::Parse(kWeeks[2].now), nullptr),
        kWeeks[2].text);
}

// No run is played here: the date must already be written after start-up, and exactly once.
TEST_F(ResultPanelTest, TitleBarShowsTheWeekOfStartUp) {
    // The harness starts on Sunday 2026-03-01.
    EXPECT_EQ(Texts("Leaderboard Container/Title Bar/Date"),
              std::vector<std::string>{"March 1 ~ March 8"});
}

TEST_F(ResultPanelTest, TheRecordersPreviewReachesTheButton) {
    ZuUIResultGIFShareContainerBtn& share = *Panel().shareBtn;
    RunToResult(4);
    game->RunSeconds(2.0);
    EXPECT_EQ(share.img->texture, platform::GifRecorder::kPreviewTexture);
    EXPECT_FLOAT_EQ(share.canvasGroup->alpha, 1.0f);
}

// Takes the preview image away from the recorder, so that the test decides when a picture exists,
// and follows the button from invisible through a refused and an accepted tap to the reset.
TEST_F(ResultPanelTest, GifPreviewComesInOnceTheRecorderHasAPicture) {
    ZuUIResultGIFShareContainerBtn& share = *Panel().shareBtn;
    ASSERT_NE(GM().gifElement, nullptr);
    ASSERT_EQ(GM().gifElement->previewImage(), share.img);
    // The recorder leaves the image alone from here: the picture comes when the test gives it.
    GM().gifElement->SetPreviewImage(nullptr);
    RunToResult(4);
    game->RunSeconds(2.0);
    EXPECT_FLOAT_EQ(share.canvasGroup->alpha, 0.0f) << "no GIF yet: stays invisible";
    // A refused tap: there is nothing to share.
    Tap(share.gameObject());
    EXPECT_EQ(Clicks().back(), "warning");

    // The image goes back to the recorder before the texture is set by hand, and the button then
    // has half a second to fade in.
    GM().gifElement->SetPreviewImage(share.img);
    share.img->texture = "GifCapture.gif";
    game->RunSeconds(0.5);
    EXPECT_FLOAT_EQ(share.canvasGroup->alpha, 1.0f);
    Tap(share.gameObject());
    EXPECT_EQ(Clicks().back(), "normal");
    EXPECT_EQ(analytics->calls.back(), "ShareGIF Native");
    ASSERT_TRUE(ZuUIScreenBlockBtn::Instance->isActive()) << "held half-dark for the share";
    EXPECT_FLOAT_EQ(ZuUIScreenBlockBtn::Instance->color().a, 0.5f);
    // The block is up right after the tap and must have lifted by itself 5.1 s later; only then is
    // the next button tapped.
    game->RunSeconds(5.1);
    EXPECT_FALSE(ZuUIScreenBlockBtn::Instance->isActive());
    Tap(Child("Share Btn/Twitter Btn"));
    EXPECT_EQ(analytics->calls.back(), "ShareGIF Twitter");

    GM().SetNextGameState(S::HomeBegin);
    GM().StartResultEndState();
    // No frame runs between the end of the state and this check, so the picture has to be dropped
    // within that call.
    EXPECT_FALSE(share.img->hasPicture()) << "the next screen waits for its own GIF";
}

}  // namespace

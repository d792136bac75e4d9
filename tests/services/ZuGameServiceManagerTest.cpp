// The game-service manager inside a whole headless game: sign-in, the all-time and weekly
// loads with their guard, achievements, the banner around them, and sign-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "FakeGameServices.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "services/ads/ZuADBannerManager.h"
#include "services/gameservices/ZuGameServiceManager.h"
#include "support/GameHarness.h"
#include "ui/ZuUIResultLeaderboardContainer.h"

namespace {
using S = ZuGameState;
using Ids = std::vector<std::string>;

// Records what the achievement code does to the banner without showing one.
struct FakeBanner : ZuADBannerManager {
    int hides = 0;
    // Keeps the engine time of each show, not just a count, so a test can measure how long the
    // banner stayed away.
    std::vector<double> shownAt;
    void HideAd() override { ++hides; }
    void ShowAd() override { shownAt.push_back(engine().time().time); }
};

// Counts refreshes, which tells a weekly list that was replaced from one that was kept.
struct FakeResultBlock : ZuUIResultLeaderboardContainer {
    int updates = 0;
    void UpdateItemData() override { ++updates; }
};

// Looks the instance up on each call, since every test builds a new game with its own data
// manager.
ZuDataManager& DM() {
    return *ZuDataManager::Instance;
}

// Builds a full game around a scripted game service. Load answers are queued in order: the first
// goes to the all-time load, the second to the weekly load that follows it.
class GameServiceManagerTest : public ::testing::Test {
  protected:
    // Builds the game; `firstLoads` answers the loads that follow the sign-in.
    void Start(std::deque<platform::LeaderboardLoadResult> firstLoads = {},
               std::vector<platform::Achievement> stored = {}) {
        GameHarness::Options o;
        // The sign-in and its loads happen during start-up, so the answers and stored achievements
        // must be in place before the game is built. Both are captured by copy.
        o.beforeBuild = [this, firstLoads, stored](engine::Engine& e) {
            services = std::make_unique<FakeGameServices>(e);
            services->loadAnswers = firstLoads;
            services->storedAchievements = stored;
            manager =
                &e.CreateObject("Game Services").AddComponent<ZuGameServiceManager>(services.get());
            banner = &e.CreateObject("Banner").AddComponent<FakeBanner>();
            block = &e.CreateObject("Result Block").AddComponent<FakeResultBlock>();
        };
        game = std::make_unique<GameHarness>(o);
        // A failed ASSERT leaves only this helper; the calling test still carries on.
        ASSERT_TRUE(game->RunUntil(S::Home));
    }
    // Reports a score and lets the loads it starts answer with `answers`.
    void ReportWith(int64_t score, std::deque<platform::LeaderboardLoadResult> answers) {
        // Replaces the queue before reporting, so answers left over from an earlier step can't be
        // used by mistake.
        services->loadAnswers = std::move(answers);
        manager->ReportScore(score);
        // Long enough for the whole chain: the report's answer, the all-time load and then the
        // weekly load.
        game->RunSeconds(0.5);
    }
    // Collects the texts of all warnings in the run, start-up included, so tests search the list
    // instead of comparing it whole.
    std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const auto& ev : game->Events("log"))
            if (ev["level"] == "warning")
                out.push_back(ev["msg"]);
        return out;
    }

    std::unique_ptr<GameHarness> game;
    // After the game: it goes first, while the engine still runs its answers' queue.
    std::unique_ptr<FakeGameServices> services;
    ZuGameServiceManager* manager = nullptr;
    FakeBanner* banner = nullptr;
    FakeResultBlock* block = nullptr;
};

// Board takes the listed scores, then the player's rank and score. The first answer therefore
// gives an entry with rank 12 and score 70.
TEST_F(GameServiceManagerTest, SignsInAtStartAndLoadsTheEntryThenTheWeek) {
    Start(
        {FakeGameServices::Board({70}, 12, 70), FakeGameServices::Board({90, 80, 70, 60}, 3, 70)});
    EXPECT_TRUE(manager->IsAuthenticated());
    ASSERT_EQ(services->loads.size(), 2u);
    EXPECT_EQ(services->loads[0].timeScope, platform::LeaderboardTimeScope::AllTime);
    EXPECT_EQ(services->loads[0].maxResults, 1);
    EXPECT_EQ(services->loads[1].timeScope, platform::LeaderboardTimeScope::Week);
    EXPECT_EQ(services->loads[1].maxResults, 4);
    EXPECT_EQ(DM().leaderboardLocalUserDataAllTime,
              ZuLeaderboardUserData("local:me", "Me", 12, 70));
    // The guard must be down again after the weekly answer, or later loads would be turned away.
    EXPECT_FALSE(manager->isLoadingLeaderboardData);
    manager->ShowLeaderboardScore();
    EXPECT_EQ(services->leaderboardScreens, 1) << "signed in, the screen opens";
}

// Each submit reports every threshold reached so far, not just the highest: 250 gives the 10points
// and 20points achievements together.
TEST_F(GameServiceManagerTest, ScoreAchievementsUnlockUpToTheScore) {
    const struct {
        const char* name;
        double score;
        Ids unlocked;
    } kCases[] = {
        {"99 none", 99, {}},
        {"250 the first two", 250, {"quillbop.10points", "quillbop.20points"}},
        {"500 all five",
         500,
         {"quillbop.10points", "quillbop.20points", "quillbop.30points", "quillbop.40points",
          "quillbop.50points"}},
    };
    // One game serves all cases, so the loop has to undo what the previous case left behind.
    Start();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        services->reportedAchievements.clear();
        // Makes the manager forget what is completed. Without this, the 500 case would report only
        // the last three, as 250 has already unlocked the first two.
        manager->dicAchievement.clear();
        manager->SubmitAchievementScorePoints(c.score);
        EXPECT_EQ(services->ReportedAchievementIds(), c.unlocked);
        for (const auto& a : services->reportedAchievements)
            EXPECT_EQ(a.percentComplete, 100.0);
    }
}

// The counts add up in the same way: the 50th play reports 10times as well as 50times, provided
// neither is known as completed.
TEST_F(GameServiceManagerTest, PlayCountAchievementsAtTheirCounts) {
    const struct {
        const char* name;
        double plays;
        Ids unlocked;
    } kCases[] = {
        {"9th play nothing", 9, {}},
        {"10th play", 10, {"quillbop.10times"}},
        {"50th play", 50, {"quillbop.10times", "quillbop.50times"}},
    };
    Start();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        services->reportedAchievements.clear();
        // Without this, the 50th play would leave out 10times, which the case before it has just
        // completed.
        manager->dicAchievement.clear();
        manager->SubmitAchievementPlayCount(c.plays);
        EXPECT_EQ(services->ReportedAchievementIds(), c.unlocked);
    }
}

TEST_F(GameServiceManagerTest, CompletedAchievementsAreNotReportedAgain) {
    // One achievement is stored as completed, the other as begun at 40 percent; only the completed
    // one may block a report.
    Start({}, {{"quillbop.10points", true, 100.0}, {"quillbop.10times", false, 40.0}});
    // 120 is enough for 10points, but that one is stored as completed, so nothing is reported.
    manager->SubmitAchievementScorePoints(120);
    manager->SubmitAchievementPlayCount(10);
    EXPECT_EQ(services->ReportedAchievementIds(), Ids{"quillbop.10times"});
    // 11 still meets the threshold of 10, so only the manager's own memory prevents a second
    // report.
    manager->SubmitAchievementPlayCount(11);
    EXPECT_EQ(services->ReportedAchievementIds(), Ids{"quillbop.10times"})
        << "reported once, then known as completed";
}

// Counted from t0, the banner is hidden at 0 and again at 10. At 35 the first wait would have
// ended, but nothing shows; the second wait ends at 40, before the last check at 41.
TEST_F(GameServiceManagerTest, AnAchievementHidesTheBannerFor30Seconds) {
    Start();
    const double t0 = game->engine().time().time;
    manager->SubmitAchievementScorePoints(100);
    EXPECT_EQ(banner->hides, 1);
    game->RunSeconds(10.0);
    // Uses 200 because the 100-point achievement is already completed by now.
    manager->SubmitAchievementScorePoints(200);  // a second one restarts the wait
    EXPECT_EQ(banner->hides, 2);
    // Only shows after this point count, as the banner may have been shown earlier in the run.
    const size_t before = banner->shownAt.size();
    game->RunSeconds(25.0);
    EXPECT_EQ(banner->shownAt.size(), before) << "the first wait was stopped";
    game->RunSeconds(6.0);
    ASSERT_EQ(banner->shownAt.size(), before + 1);
    // 10 seconds before the second unlock plus 30 of waiting. The tolerance allows for the length
    // of a frame.
    EXPECT_NEAR(banner->shownAt.back() - t0, 40.0, 0.1);
}

// The player's rank of 1,200,000 is cut to MaxRank. The score is the player's own 900, not the
// 5000 listed on the board.
TEST_F(GameServiceManagerTest, TheEntryTakesTheBoardsRankCappedAndItsBetterBest) {
    Start(
        {FakeGameServices::Board({5000}, 1200000, 900), FakeGameServices::Board({1, 2, 3}, 3, 1)});
    EXPECT_EQ(DM().leaderboardLocalUserDataAllTime.rank, ZuGameServiceManager::MaxRank);
    EXPECT_EQ(DM().leaderboardLocalUserDataAllTime.score, 900);
    EXPECT_EQ(DM().GetBestScore(), 900) << "a best made elsewhere comes back";
}

// The weekly load brings four scores, of which three are kept. An answer with only two must leave
// the old list alone and not refresh the result block.
TEST_F(GameServiceManagerTest, AWeekWithFewerThanThreeScoresKeepsTheList) {
    Start({FakeGameServices::Board({50}, 1, 50), FakeGameServices::Board({90, 80, 70, 60}, 2, 80)});
    // ASSERT guards the element access that follows.
    ASSERT_EQ(DM().lLeaderboardGlobalTopUserDataWeekly.size(), 3u);
    EXPECT_EQ(DM().lLeaderboardGlobalTopUserDataWeekly[0],
              ZuLeaderboardUserData("p0", "Player 0", 1, 90));
    EXPECT_EQ(block->updates, 1);
    const auto before = DM().lLeaderboardGlobalTopUserDataWeekly;

    ReportWith(60,
               {FakeGameServices::Board({60}, 1, 60), FakeGameServices::Board({95, 60}, 2, 60)});
    EXPECT_EQ(DM().lLeaderboardGlobalTopUserDataWeekly, before);
    EXPECT_EQ(block->updates, 1);
}

// Signing out wipes what came from the service, but the best score belongs to the player and
// stays.
TEST_F(GameServiceManagerTest, SignOutClearsTheEntryAndTheWeekButNotTheBest) {
    Start({FakeGameServices::Board({70}, 4, 70), FakeGameServices::Board({90, 80, 70}, 3, 70)});
    // Set directly, so the check after signing out does not rest on the best score having come
    // from the board.
    DM().SetBestScore(70);
    manager->SignOut();
    game->RunSeconds(0.2);
    EXPECT_FALSE(manager->IsAuthenticated());
    EXPECT_EQ(DM().leaderboardLocalUserDataAllTime, DM().emptyLeaderboardUserData);
    EXPECT_TRUE(DM().lLeaderboardGlobalTopUserDataWeekly.empty());
    EXPECT_EQ(DM().GetBestScore(), 70);

    // Signed out, scores are not reported; the leaderboard button signs in again, and the
    // next load fills the entry again, since any score is at least -1.
    manager->ReportScore(10);
    // Covers the whole run: no score has been reported since start-up either.
    EXPECT_TRUE(services->reportedScores.empty());
    // Queued before the button press, because that press signs in and the sign-in starts the
    // loads.
    services->loadAnswers = {FakeGameServices::Board({70}, 5, 70),
                             FakeGameServices::Board({90, 80, 70}, 3, 70)};
    manager->ShowLeaderboardScore();
    game->RunSeconds(0.5);
    EXPECT_EQ(services->leaderboardScreens, 0) << "the press signs in instead";
    EXPECT_EQ(DM().leaderboardLocalUserDataAllTime, ZuLeaderboardUserData("local:me", "Me", 5, 70));
}

// A successful report starts the loads; a failed one must stop there, so the number of loads stays
// the same.
TEST_F(GameServiceManagerTest, AFailedReportWarnsAndLoadsNothing) {
    Start({FakeGameServices::Board({70}, 4, 70), FakeGameServices::Board({90, 80, 70}, 3, 70)});
    services->reportSucceeds = false;
    const size_t loads = services->loads.size();
    ReportWith(10, {});
    EXPECT_EQ(services->loads.size(), loads);
    const auto w = Warnings();
    EXPECT_NE(std::find(w.begin(), w.end(), "Error= offline."), w.end());
}

TEST_F(GameServiceManagerTest, OneLoadAtATime) {
    Start({FakeGameServices::Board({70}, 4, 70), FakeGameServices::Board({90, 80, 70}, 3, 70)});
    services->loadAnswers = {FakeGameServices::Board({70}, 4, 70),
                             FakeGameServices::Board({90, 80, 70}, 3, 70)};
    const size_t loads = services->loads.size();
    // No time passes between the two reports, so both are waiting when the first answer arrives.
    manager->ReportScore(10);
    manager->ReportScore(20);
    game->RunSeconds(0.5);
    // The first report's answer starts the all-time load, the second's finds it under way;
    // the all-time answer then starts the weekly one.
    EXPECT_EQ(services->loads.size(), loads + 2);
}

TEST_F(GameServiceManagerTest, FailedLoadsWarnAndKeepTheEntry) {
    Start({FakeGameServices::Board({70}, 4, 70), FakeGameServices::Board({90, 80, 70}, 3, 70)});
    const auto entry = DM().leaderboardLocalUserDataAllTime;
    ReportWith(10, {});  // no answer: a failed load
    // A failed load must not replace the known entry with an empty one.
    EXPECT_EQ(DM().leaderboardLocalUserDataAllTime, entry);
    const auto w = Warnings();
    EXPECT_NE(std::find(w.begin(), w.end(), "Error. OnLoadGlobalTopScoresFinished :no answer set"),
              w.end());
    // The guard has to drop on failure too; if it stayed up, one lost connection would block every
    // later load.
    EXPECT_FALSE(manager->isLoadingLeaderboardData);
}

// The real local service under a real game: a play's score reaches the board and comes back
// as the player's entry.
TEST(GameServicesInGameTest, APlayReachesTheLocalBoardAndComesBack) {
    // No beforeBuild here, so none of the fakes are put in and the game uses its own services.
    GameHarness g({});
    ASSERT_TRUE(g.RunUntil(S::Home));
    ASSERT_NE(ZuGameServiceManager::Instance, nullptr);
    EXPECT_TRUE(ZuGameServiceManager::Instance->IsAuthenticated());
    ZuGameManager& gm = *ZuGameManager::Instance;
    gm.StartHomeEndState();
    ASSERT_TRUE(g.RunUntil(S::Play));
    // 230 points pass the first two score achievements but not the third, which gives the two ids
    // checked at the end.
    DM().AddCurrentScore(230, ZuScoreReason::Wall);
    // The play goes through its dead state before it ends; the result state is reached only after
    // both calls.
    gm.StartPlayDeadBeginState();
    gm.StartPlayEndState();
    ASSERT_TRUE(g.RunUntil(S::Result));
    // Read back instead of assuming 230, since the play itself may add points.
    const int64_t score = DM().GetCurrentScore();
    EXPECT_EQ(DM().leaderboardLocalUserDataAllTime.rank, 1);
    EXPECT_EQ(DM().leaderboardLocalUserDataAllTime.score, score);
    // The log may hold other reports, so the test looks for one with this score and this board.
    bool reported = false;
    for (const auto& ev : g.Events("leaderboard"))
        if (ev["action"] == "report" && ev["score"] == score && ev["id"] == "quillbop.score")
            reported = true;
    EXPECT_TRUE(reported);
    Ids achieved;
    for (const auto& ev : g.Events("achievement"))
        achieved.push_back(ev["id"]);
    // The exact list: two score achievements in rising order, and none for play count after a
    // single play.
    EXPECT_EQ(achieved, (Ids{"quillbop.10points", "quillbop.20points"}));
    // A normal play must not log a single warning, from start-up to the result.
    for (const auto& ev : g.Events("log"))
        EXPECT_NE(ev["level"], "warning") << ev.dump();
}

}  // namespace

// The state machine: order and timing of states, the broadcast, pause, back key, continues,
// the home offer and the rate prompt.
#include <gtest/gtest.h>

#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/gif/GifRecorder.h"
#include "platform/services/RatePrompt.h"
#include "services/ads/ZuADBannerManager.h"
#include "support/Fakes.h"
#include "support/GameHarness.h"
#include "ui/ZuUIScreenBlockBtn.h"

namespace {
using S = ZuGameState;

// Looks Instance up at each call, because the tests build a new game each time and some build
// several in a loop.
ZuGameManager& GM() {
    return *ZuGameManager::Instance;
}
ZuDataManager& DM() {
    return *ZuDataManager::Instance;
}

// A game with recording stand-ins for the UI, the world and the sound.
class StateMachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameHarness::Options o;
        o.beforeBuild = [this](engine::Engine& e) {
            ui = &Install<FakeUI>(e, "UI Container");
            // UI, world and sound write into one shared log, which is what lets a test compare the
            // order of calls between them and not just within one.
            ui->log = &calls;
            world = &Install<FakeWorld>(e, "TD Container");
            world->log = &calls;
            sound = &Install<FakeSound>(e, "Sound Stand-in");
            sound->log = &calls;
            pause = &Install<FakePause>(e, "Pause");
        };
        game = std::make_unique<GameHarness>(o);
    }
    // Plays from home to the result screen with `score` points.
    void PlayToResult(int score) {
        // A failed ASSERT in here ends this helper and not the test that called it, so later
        // checks in that test still run.
        ASSERT_TRUE(game->RunUntil(S::Home));
        GM().StartHomeEndState();
        ASSERT_TRUE(game->RunUntil(S::Play));
        if (score > 0)
            DM().AddCurrentScore(score, ZuScoreReason::Wall);
        GM().StartPlayDeadBeginState();
        // The end of the play is requested right after the death, without running frames between
        // them; PlayDeadBegin waits for this call and does not move on by itself.
        GM().StartPlayEndState();
        ASSERT_TRUE(game->RunUntil(S::Result));
    }

    CallLog calls;
    FakeUI* ui = nullptr;
    FakeWorld* world = nullptr;
    FakeSound* sound = nullptr;
    FakePause* pause = nullptr;
    std::unique_ptr<GameHarness> game;
};

TEST_F(StateMachineTest, WholeGameRunsThroughEveryStateWithTimedSteps) {
    PlayToResult(12);
    GM().SetNextGameState(S::HomeBegin);
    GM().StartResultEndState();
    ASSERT_TRUE(game->RunUntil(S::Home));
    EXPECT_EQ(game->States(),
              (std::vector<std::string>{"HomeBegin", "Home", "HomeEnd", "PlayBegin", "Play",
                                        "PlayDeadBegin", "PlayEnd", "ResultBegin", "Result",
                                        "ResultEnd", "HomeBegin", "Home"}));
    // Timed states last 0.3 s of game time; the splash stand-in finishes at 0.5 s.
    const auto states = game->Events("state");
    EXPECT_NEAR(states[0]["gt"].get<double>(), 0.5, 1e-6);
    // These are the states that move on by themselves. Home, Play, PlayDeadBegin and Result (1, 4,
    // 5 and 8) wait for a call, and the last entry has no successor to measure against.
    for (size_t i : {0u, 2u, 3u, 6u, 7u, 9u, 10u}) {
        SCOPED_TRACE(states[i]["state"].get<std::string>());
        EXPECT_NEAR(states[i + 1]["gt"].get<double>() - states[i]["gt"].get<double>(), 0.3, 1e-6);
    }
}

TEST_F(StateMachineTest, FrameRateAndPhysicsStepFollowTheState) {
    ASSERT_TRUE(game->RunUntil(S::Home));
    EXPECT_EQ(game->engine().time().targetFrameRate, 20);
    EXPECT_DOUBLE_EQ(game->engine().time().fixedDeltaTime, 1.0);
    GM().StartHomeEndState();
    // Checked without running a frame: the rate changes inside the starter call, not at the next
    // update.
    EXPECT_EQ(game->engine().time().targetFrameRate, 50);
    ASSERT_TRUE(game->RunUntil(S::PlayBegin));
    EXPECT_DOUBLE_EQ(game->engine().time().fixedDeltaTime, 1.0);
    ASSERT_TRUE(game->RunUntil(S::Play));
    // The physics step is short during Play and one second in the other states checked here. The
    // comparison is made in float because 0.05 has no exact binary form, so its float and double
    // values differ.
    EXPECT_FLOAT_EQ(game->engine().time().fixedDeltaTime, 0.05f);
    GM().StartPlayDeadBeginState();
    // Dying already brings back the long step, before the play has ended.
    EXPECT_DOUBLE_EQ(game->engine().time().fixedDeltaTime, 1.0);
    GM().StartPlayEndState();
    ASSERT_TRUE(game->RunUntil(S::Result));
    EXPECT_EQ(game->engine().time().targetFrameRate, 20);
    GM().SetNextGameState(S::HomeBegin);
    GM().StartResultEndState();
    EXPECT_EQ(game->engine().time().targetFrameRate, 50);
    EXPECT_EQ(game->engine().policy().vSyncCount, 0);
    EXPECT_FLOAT_EQ(game->engine().policy().gravityY, -30.0f);
}

TEST_F(StateMachineTest, BroadcastKeepsItsOrder) {
    ASSERT_TRUE(game->RunUntil(S::Home));
    EXPECT_EQ(calls, (CallLog{"Sound.HomeBegin", "UI.HomeBegin", "TD.HomeBegin"}));
    // The log is emptied at each stage, so each list below holds the calls of that stretch alone.
    calls.clear();
    GM().StartHomeEndState();
    ASSERT_TRUE(game->RunUntil(S::Play));
    // The place of the sound is not the same throughout: it comes first on HomeBegin and
    // ResultBegin, but last on PlayBegin. The wave starts after that, once Play is reached.
    EXPECT_EQ(calls, (CallLog{"UI.HomeEnd", "TD.HomeEnd", "UI.PlayBegin", "TD.PlayBegin",
                              "Sound.PlayBegin", "TD.WaveBegin"}));
    calls.clear();
    GM().StartPlayDeadBeginState();
    GM().StartPlayEndState();
    ASSERT_TRUE(game->RunUntil(S::Result));
    EXPECT_EQ(calls, (CallLog{"TD.PlayDeadBegin", "UI.PlayEnd", "TD.PlayEnd", "Sound.ResultBegin",
                              "UI.ResultBegin", "TD.ResultBegin"}));
}

TEST_F(StateMachineTest, StartersAreIdempotent) {
    ASSERT_TRUE(game->RunUntil(S::Home));
    GM().StartHomeEndState();
    GM().StartHomeEndState();
    game->RunSeconds(0.1);
    // The first repeat comes in the same frame, this one in the middle of the 0.3 s wait. Neither
    // may restart the state or count another play.
    GM().StartHomeEndState();
    ASSERT_TRUE(game->RunUntil(S::PlayBegin));
    const auto states = game->States();
    EXPECT_EQ(std::count(states.begin(), states.end(), "HomeEnd"), 1);
    EXPECT_EQ(DM().playCountThisSession(), 1);
}

TEST_F(StateMachineTest, EnteringAStateEarlyCancelsThePendingOne) {
    ASSERT_TRUE(game->RunUntil(S::HomeBegin));
    GM().StartHomeEndState();  // before Home was due
    ASSERT_TRUE(game->RunUntil(S::Play));
    // Runs well past the 0.3 s after which the cancelled Home would have come, so a timer left
    // behind would show up in the list of states.
    game->RunSeconds(1.0);
    EXPECT_EQ(game->States(),
              (std::vector<std::string>{"HomeBegin", "HomeEnd", "PlayBegin", "Play"}));
}

TEST_F(StateMachineTest, PauseHoldsAPendingTransition) {
    ASSERT_TRUE(game->RunUntil(S::Home));
    GM().StartHomeEndState();
    game->RunSeconds(0.1);
    // Passing false pauses without showing the pause overlay; the time scale drops to 0 all the
    // same.
    GM().PausePlayState(false);
    EXPECT_FALSE(pause->visible);
    EXPECT_EQ(game->engine().time().timeScale, 0.0);
    game->RunSeconds(2.0);
    EXPECT_EQ(GM().currGameState, S::HomeEnd) << "the 0.3 s wait stands still while paused";
    GM().ResumePlayState();
    // 0.1 s had passed before the pause, and 0.16 s more makes 0.26 s, still short of 0.3 s. The
    // next 0.06 s brings it to 0.32 s and the state changes.
    game->RunSeconds(0.16);
    EXPECT_EQ(GM().currGameState, S::HomeEnd);
    game->RunSeconds(0.06);
    EXPECT_EQ(GM().currGameState, S::PlayBegin);
    const auto scales = game->Events("timescale");
    // One event for the pause and one for the resume: the two seconds spent standing still add
    // none.
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0]["value"], 0);
    EXPECT_EQ(scales[1]["value"], 1);
}

TEST_F(StateMachineTest, UndefinedNextStateWarnsAndStays) {
    PlayToResult(5);
    GM().StartResultEndState();  // nothing set as next
    game->RunSeconds(0.5);
    EXPECT_EQ(GM().currGameState, S::ResultEnd);
    bool warned = false;
    // The log may hold other messages, so the flag collects over the whole list instead of looking
    // at one fixed entry.
    for (const auto& l : game->Events("log")) {
        warned |= l["msg"] == "This game State, None, is not defined.";
    }
    EXPECT_TRUE(warned);
}

TEST_F(StateMachineTest, AppSentToBackgroundPausesPlayOnly) {
    ASSERT_TRUE(game->RunUntil(S::Home));
    // The same call is made on the home screen and in play; the state alone decides whether time
    // stops.
    game->engine().SetApplicationPaused(true);
    EXPECT_EQ(game->engine().time().timeScale, 1.0) << "home is not paused";
    game->engine().SetApplicationPaused(false);
    GM().StartHomeEndState();
    ASSERT_TRUE(game->RunUntil(S::Play));
    game->engine().SetApplicationPaused(true);
    EXPECT_EQ(game->engine().time().timeScale, 0.0);
    EXPECT_TRUE(pause->visible);
    game->engine().SetApplicationPaused(false);
    EXPECT_EQ(game->engine().time().timeScale, 0.0) << "coming back waits for a tap";
}

TEST_F(StateMachineTest, BackKeyFollowsTheStateAndThePanels) {
    ASSERT_TRUE(game->RunUntil(S::Home));
    GM().StartHomeEndState();
    ASSERT_TRUE(game->RunUntil(S::Play));
    // Play with one panel: toggles the pause overlay and the time scale.
    game->engine().input().QueueBackKeyUp();
    game->RunSeconds(0.02);
    EXPECT_EQ(game->engine().time().timeScale, 0.0);
    EXPECT_TRUE(pause->visible);
    game->engine().input().QueueBackKeyUp();
    game->RunSeconds(0.02);
    EXPECT_EQ(game->engine().time().timeScale, 1.0);
    EXPECT_FALSE(pause->visible);
    // Two panels (settings over play): the top one closes instead.
    ui->shown = 2;
    calls.clear();
    game->engine().input().QueueBackKeyUp();
    game->RunSeconds(0.02);
    EXPECT_EQ(calls, (CallLog{"Sound.Click", "UI.HideLast", "UI.ShowLast"}));
    // The key was used up by the panel, so the game below it is not paused.
    EXPECT_EQ(game->engine().time().timeScale, 1.0);
    // Result with one panel: home, like the home button.
    ui->shown = 1;
    GM().StartPlayDeadBeginState();
    GM().StartPlayEndState();
    ASSERT_TRUE(game->RunUntil(S::Result));
    // No next state is set by the test: the key has to choose home itself, or the game would stay
    // in ResultEnd.
    game->engine().input().QueueBackKeyUp();
    ASSERT_TRUE(game->RunUntil(S::Home));
    // Home with one panel: the app quits.
    game->engine().input().QueueBackKeyUp();
    // RunSeconds returns false here because the quit request cuts the run short; elsewhere its
    // true result means that the time ran in full.
    EXPECT_FALSE(game->RunSeconds(0.1));
    EXPECT_TRUE(game->engine().quitRequested());
}

TEST(BackKeyIgnoredTest, WhileAnAdOrTheScreenBlockIsUp) {
    const struct {
        const char* name;
        bool interstitial, video, block;
    } kCases[] = {
        {"interstitial on screen", true, false, false},
        {"rewarded video on screen", false, true, false},
        {"screen block up", false, false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both pointers are filled in by beforeBuild for this round's game and are of no use once
        // that game is gone.
        FakeInterstitial* inter = nullptr;
        FakeVideo* video = nullptr;
        GameHarness::Options o;
        o.beforeBuild = [&](engine::Engine& e) {
            Install<FakeUI>(e, "UI Container");
            inter = &Install<FakeInterstitial>(e, "Interstitial");
            video = &Install<FakeVideo>(e, "Video");
            auto& block = Install<ZuUIScreenBlockBtn>(e, "Screen Block");
            block.gameObject().SetActive(false);
        };
        GameHarness g(o);
        ASSERT_TRUE(g.RunUntil(S::Home));
        // The flags are set after Home is reached, where a back key with one panel would otherwise
        // quit the app.
        inter->isShown = c.interstitial;
        video->isShown = c.video;
        if (c.block)
            ZuUIScreenBlockBtn::Instance->Show({0, 0, 0, 0.5f});
        g.engine().input().QueueBackKeyUp();
        EXPECT_TRUE(g.RunSeconds(0.2)) << "the back key must not quit";
        EXPECT_FALSE(g.engine().quitRequested());
    }
}

TEST_F(StateMachineTest, ContinueCountersAndPrices) {
    PlayToResult(40);
    EXPECT_EQ(DM().GetContinueCoinCount(), 100);
    // Raises both counters: the total and the one for videos. A coin continue, further down, is
    // the kind that raises the price.
    GM().ContinuePlayState(true);  // a video continue
    EXPECT_EQ(GM().continueCount, 1);
    EXPECT_EQ(GM().rewardVideoContinueCount, 1);
    EXPECT_EQ(DM().GetContinueCoinCount(), 100) << "a video continue does not raise the price";
    ASSERT_TRUE(game->RunUntil(S::Play));
    EXPECT_EQ(DM().GetCurrentScore(), 40) << "the score carries through a continue";
    GM().StartPlayDeadBeginState();
    GM().StartPlayEndState();
    ASSERT_TRUE(game->RunUntil(S::Result));
    DM().AddCoin(250);
    EXPECT_TRUE(DM().ContinueByUsingCoin());
    GM().ContinuePlayState(false);
    // 250 - 100 = 150 coins are left and the price goes from 100 to 200, so the next attempt has
    // to be refused.
    EXPECT_EQ(DM().GetCurrCoin(), 150);
    EXPECT_EQ(DM().GetContinueCoinCount(), 200);
    ASSERT_TRUE(game->RunUntil(S::Play));
    GM().StartPlayDeadBeginState();
    GM().StartPlayEndState();
    ASSERT_TRUE(game->RunUntil(S::Result));
    EXPECT_TRUE(DM().ContinueByUsingCoin() == false) << "150 coins do not pay 200";
    // A refused continue must take nothing from the balance.
    EXPECT_EQ(DM().GetCurrCoin(), 150);
    GM().SetNextGameState(S::HomeBegin);
    GM().StartResultEndState();
    ASSERT_TRUE(game->RunUntil(S::HomeBegin));
    // The counters last through the continues of one game and are cleared on the way home, not at
    // each new Play.
    EXPECT_EQ(GM().continueCount, 0);
    EXPECT_EQ(GM().rewardVideoContinueCount, 0);
    EXPECT_FALSE(GM().IsContinue());
}

TEST(HomeOfferTest, SuddenRewardOrInterstitialByPlayCount) {
    // After each play of a session: which offer greets the player back home.
    const struct {
        // The first row shows the pattern over four plays with a video at hand: the reward panel
        // after plays 1 and 4, an interstitial after 2 and 3. The other rows each take away one
        // condition for the reward, and an interstitial fills its place.
        const char* name;
        bool videoReady;
        int watched;
        std::vector<std::string> offers;  // after plays 1..4
    } kCases[] = {
        {"video ready", true, 0, {"suddenReward", "interstitial", "interstitial", "suddenReward"}},
        {"no video", false, 0, {"interstitial", "interstitial", "interstitial", "interstitial"}},
        {"three watched",
         true,
         3,
         {"interstitial", "interstitial", "interstitial", "interstitial"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FakeSuddenPanel* panel = nullptr;
        FakeHomePanel* home = nullptr;
        GameHarness::Options o;
        o.beforeBuild = [&](engine::Engine& e) {
            Install<FakeVideo>(e, "Video").ready = c.videoReady;
            Install<FakeInterstitial>(e, "Interstitial");
            panel = &Install<FakeSuddenPanel>(e, "Sudden");
            home = &Install<FakeHomePanel>(e, "Home");
        };
        GameHarness g(o);
        ASSERT_TRUE(g.RunUntil(S::Home));
        // Set once the game is running, since the count belongs to the manager that this harness
        // has just built. With three videos watched, a ready video no longer brings the reward
        // panel.
        DM().suddenRewardADWatchCount = c.watched;
        EXPECT_TRUE(g.Events("offer").empty()) << "no offer on the first visit";
        for (int play = 0; play < 4; ++play) {
            GM().StartHomeEndState();
            ASSERT_TRUE(g.RunUntil(S::Play));
            GM().StartPlayDeadBeginState();
            GM().StartPlayEndState();
            ASSERT_TRUE(g.RunUntil(S::Result));
            GM().SetNextGameState(S::HomeBegin);
            GM().StartResultEndState();
            ASSERT_TRUE(g.RunUntil(S::Home));
        }
        std::vector<std::string> offers;
        for (const auto& ev : g.Events("offer"))
            offers.push_back(ev["kind"]);
        EXPECT_EQ(offers, c.offers);
        const int suddens =
            static_cast<int>(std::count(offers.begin(), offers.end(), "suddenReward"));
        // Each sudden reward shows its panel once and hides the home panel once: twice in the
        // first case, not at all in the other two.
        EXPECT_EQ(panel->shows, suddens);
        EXPECT_EQ(home->hides, suddens);
        // The flag means something only after a hide has taken place, so the cases without a
        // reward skip it.
        if (suddens > 0) {
            EXPECT_FALSE(home->lastRemove) << "the home panel stays in the stack";
        }
    }
}

TEST(RatePromptTest, AfterABestScoreAbove300Once) {
    // The two scores sit on either side of the limit: 300 is not enough although it is a new best,
    // and 301 is.
    const struct {
        const char* name;
        int score;
        bool prompted;
    } kCases[] = {{"300 never", 300, false}, {"301 as a new best", 301, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        GameHarness g({});
        ASSERT_TRUE(g.RunUntil(S::Home));
        // Usage is given in seconds: 121 hours are 435600. Without it the waiting time would hold
        // the prompt back whatever the score.
        GM().platform().ratePrompt->AddUsage(121.0 * 3600.0);  // past the first-prompt wait
        // The second play repeats the same score, which equals the best without beating it; the
        // events of both plays are counted together.
        for (int run = 0; run < 2; ++run) {
            GM().StartHomeEndState();
            ASSERT_TRUE(g.RunUntil(S::Play));
            DM().AddCurrentScore(c.score, ZuScoreReason::Wall);
            GM().StartPlayDeadBeginState();
            GM().StartPlayEndState();
            ASSERT_TRUE(g.RunUntil(S::Result));
            GM().SetNextGameState(S::HomeBegin);
            GM().StartResultEndState();
            ASSERT_TRUE(g.RunUntil(S::Home));
        }
        EXPECT_EQ(g.Events("ratePrompt").size(), c.prompted ? 1u : 0u) << "at most once a session";
    }
}

TEST(BannerTest, ShownThreeSecondsAfterTheSplash) {
    struct FakeBanner : ZuADBannerManager {
        // A negative start value tells a banner that was not shown from one shown at time zero.
        double shownAt = -1;
        void ShowAd() override { shownAt = engine().time().time; }
    };
    FakeBanner* banner = nullptr;
    GameHarness::Options o;
    // The banner pointer is captured by reference and set while the harness is being built, so it
    // can be read after the run.
    o.beforeBuild = [&](engine::Engine& e) { banner = &Install<FakeBanner>(e, "Banner"); };
    GameHarness g(o);
    g.RunSeconds(5.0);
    // The splash hands over after two unmeasured frames of 0.02 s and its 0.5 s window.
    EXPECT_NEAR(banner->shownAt, 3.56, 1e-6);
}

}  // namespace

namespace {

// A recorder whose save ends only when the test says so, as a slow encoder would.
struct HeldGifRecorder : platform::GifRecorder {
    // Does nothing on purpose: the save stays open and the recorder stays in PreProcessing until
    // the test calls Finish, which reports success.
    void BeginSave(const std::string&) override {}
    void Finish() { FinishSave(true, "GifCapture.gif"); }
};

TEST_F(StateMachineTest, GifRecorderFollowsPlayEvenWhenASaveEndsDuringTheNextPlay) {
    HeldGifRecorder gif;
    ASSERT_TRUE(game->RunUntil(S::Home));
    // The game keeps a plain pointer to this local recorder. It is set before play starts, so that
    // the start of Play finds something to record with.
    GM().gifElement = &gif;
    GM().StartHomeEndState();
    ASSERT_TRUE(game->RunUntil(S::Play));
    EXPECT_EQ(gif.state(), platform::GifRecorderState::Recording);
    GM().StartPlayDeadBeginState();
    EXPECT_EQ(gif.state(), platform::GifRecorderState::Paused);
    GM().StartPlayEndState();
    // Ending the play starts the save at once, without a frame in between; with an ordinary
    // recorder this state could pass before the test looked.
    EXPECT_EQ(gif.state(), platform::GifRecorderState::PreProcessing);
    ASSERT_TRUE(game->RunUntil(S::Result));
    // A continue while the GIF is still being made: the play's record request is refused.
    GM().ContinuePlayState(true);
    ASSERT_TRUE(game->RunUntil(S::Play));
    EXPECT_EQ(gif.state(), platform::GifRecorderState::PreProcessing);
    gif.Finish();
    // The end of the save has to start the recording, since the request made at the start of this
    // play was lost and no later state change would repeat it.
    EXPECT_EQ(gif.state(), platform::GifRecorderState::Recording) << "the play is recorded";
    GM().StartPlayDeadBeginState();
    EXPECT_EQ(gif.state(), platform::GifRecorderState::Paused) << "and the death pauses it";
    // The recorder is destroyed at the end of this body, before the fixture's game, so the pointer
    // must be taken back first or the game would be left with a dangling one.
    GM().gifElement = nullptr;
}

}  // namespace

// The play screen: the touch rules of the play area, the first plays' hint and the pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerWorld.h"

namespace {

using PlayPanelTest = PlayerWorld;

TEST_F(PlayPanelTest, PanelIsShownFromPlayBeginToPlayEnd) {
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FALSE(pause->isShown());
    BeginPlay();
    EXPECT_TRUE(panel->isShown());
    EXPECT_TRUE(btn->isActiveAndEnabled());
    // A pause sets the time scale to 0, so the panel has to run on unscaled time.
    EXPECT_TRUE(panel->ignoreTimeScale);
    gm->StartPlayDeadBeginState();
    gm->StartPlayEndState();
    EXPECT_FALSE(panel->isShown());
}

// One touch event and the number of frames to run after it. With 0 frames the event stays queued,
// so the next one is handled in the same frame.
struct TouchStep {
    engine::PointerPhase phase;
    int framesAfter;
};

// A touch sequence with the state expected after its last step. The charge stays readable once the
// jump has started, so it is checked in both outcomes.
struct TouchCase {
    const char* name;
    std::vector<TouchStep> steps;
    bool jumps;
    float charge;
};

// PlayerWorld is already a test fixture, so only the parameter interface is added to it.
class TouchRulesTest : public PlayerWorld, public testing::WithParamInterface<TouchCase> {};

TEST_P(TouchRulesTest, TouchRules) {
    const TouchCase& c = GetParam();
    BeginPlay();
    for (const TouchStep& s : c.steps) {
        Queue(s.phase);
        Run(kFrame * s.framesAfter);
    }
    EXPECT_EQ(cube->isJumping(), c.jumps);
    EXPECT_NEAR(cube->jumpDistance(), c.charge, 1e-4f);
    // Holds for every case: an exit ends the press just as a release does.
    EXPECT_FALSE(btn->isPointerDown());
}

using P = engine::PointerPhase;
// Both exit cases end at 1.6, though five more frames pass after the exit, so the charge stops
// there. The release still decides the jump: with it the cube leaves the ground, without it the
// cube stays.
INSTANTIATE_TEST_SUITE_P(
    PlayPanel, TouchRulesTest,
    testing::Values(
        TouchCase{
            "PressAndReleaseWithinOneFrameChargeNothing", {{P::Down, 0}, {P::Up, 1}}, false, 0.0f},
        TouchCase{"HeldForOneFrameJumpsTheShortestJump", {{P::Down, 1}, {P::Up, 1}}, true, 1.0f},
        TouchCase{"ReleaseAfterAnExitJumpsWithTheChargeAtTheExit",
                  {{P::Down, 5}, {P::Exit, 5}, {P::Up, 1}},
                  true,
                  1.6f},
        TouchCase{
            "AnExitAloneStopsTheChargeAndJumpsNothing", {{P::Down, 5}, {P::Exit, 5}}, false, 1.6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayPanelTest, HoldingThroughAJumpChargesAgainAfterTheLanding) {
    BeginPlay();
    Press();
    Run(0.06);
    Release();
    // Queued before the same tick as the release, so the cube takes off with the finger already
    // down again.
    Press();
    Tick();
    ASSERT_TRUE(cube->isJumping());
    RunUntilLanded(kFrame);
    // Holding in the air charges nothing. Counting starts at the landing, and 0.1 s later the
    // charge is 1.6.
    EXPECT_FLOAT_EQ(cube->jumpDistance(), 0.0f);
    Run(0.1);
    EXPECT_NEAR(cube->jumpDistance(), 1.6f, 1e-4f);
    Release();
    Tick();
    EXPECT_TRUE(cube->isJumping());
}

TEST_F(PlayPanelTest, ReleaseAfterThePlayAreaIsHiddenJumpsNothing) {
    BeginPlay();
    Press();
    Run(0.2);
    gm->StartPlayDeadBeginState();
    gm->StartPlayEndState();
    // Hiding the play area drops the held press, so the late release finds nothing to let go.
    EXPECT_FALSE(btn->isPointerDown());
    Release();
    Tick();
    EXPECT_TRUE(sound->jumpPowers.empty());
}

// The hint needs both fewer than three games played and a best score below 4. The second case sits
// just inside both limits; the last two each break one of them.
TEST_F(PlayPanelTest, TutorialHintShowsForNewPlayersOnly) {
    struct {
        const char* name;
        int playsBefore;
        int64_t best;
        bool shown;
    } kCases[] = {
        {"first launch", 0, 0, true},
        {"two games played, best 3", 2, 3, true},
        {"three games played", 3, 0, false},
        {"best score of 4", 1, 4, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The world is rebuilt for each case because the hint is decided when the player is
        // created: plays and best score must be in the data before that.
        TearDown();
        BuildManagers();
        for (int i = 0; i < c.playsBefore; ++i)
            data->StartHomeEndState();
        data->SetBestScore(c.best);
        CreatePlayer();
        EXPECT_EQ(btn->isTutoShown(), c.shown);
    }
}

// Game time runs 2.0 + 2.9 = 4.9 s with the hint still up, then 5.1 s with it gone. The 10 s spent
// in the pause do not count.
TEST_F(PlayPanelTest, TutorialHintHidesFiveGameSecondsIntoThePlay) {
    ASSERT_TRUE(btn->isTutoShown());
    BeginPlay();
    Run(2.0);
    gm->PausePlayState(true);
    Run(10.0);
    EXPECT_TRUE(btn->isTutoShown()) << "the hint's time stands still in the pause";
    gm->ResumePlayState();
    Run(2.9);
    EXPECT_TRUE(btn->isTutoShown());
    Run(0.2);
    EXPECT_FALSE(btn->isTutoShown());
    // Never again in this launch.
    gm->StartPlayDeadBeginState();
    gm->StartPlayEndState();
    gm->StartResultBeginState();
    gm->StartResultEndState();
    gm->StartPlayBeginState();
    EXPECT_FALSE(btn->isTutoShown());
}

TEST_F(PlayPanelTest, PauseOverlayTakesTheTapAndResumes) {
    BeginPlay();
    Run(0.5);
    gm->PausePlayState(true);
    EXPECT_TRUE(pause->isShown());
    EXPECT_EQ(e->time().timeScale, 0.0);
    Press();
    // The overlay must take the press although game time is stopped.
    Run(0.2);
    EXPECT_FALSE(btn->isPointerDown()) << "the overlay covers the play area";
    Release();
    Tick();
    EXPECT_FALSE(pause->isShown());
    EXPECT_EQ(e->time().timeScale, 1.0);
    EXPECT_EQ(sound->clicks, 1);
    // The tap that resumes must not reach the play area as a jump.
    EXPECT_FALSE(cube->isJumping());
}

TEST_F(PlayPanelTest, HeldTouchChargesNothingWhilePaused) {
    BeginPlay();
    Run(0.5);
    Press();
    Tick();
    const float charge = cube->jumpDistance();
    gm->PausePlayState(false);
    // The finger stays down for the whole pause, and the charge must neither grow nor be lost.
    Run(1.0);
    EXPECT_FLOAT_EQ(cube->jumpDistance(), charge);
    gm->ResumePlayState();
    Tick();
    // One frame after resuming the charge grows again, with no new press needed.
    EXPECT_GT(cube->jumpDistance(), charge);
}

}  // namespace

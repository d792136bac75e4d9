// The cube: rolling speed, charge, the jump's timing, height and turns, and its contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayerWorld.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/TriggerContact.h"
#include "engine/render/BlobShadow.h"
#include "world/platform/ZuTDPlatformContainer.h"

namespace {

using CharacterTest = PlayerWorld;

// Plays the cube through the PlayerWorld fixture: BeginPlay leads from home into a run, queued
// touches take effect in the next tick, and the tests read back speed, position, score and
// recorded sounds. Holding a press builds up charge while the cube rolls, release turns it into a
// jump, and landing scores and lets the roll go on at half speed. Ticks of 0.001 s are used where
// timing is measured, since an event is only seen at the end of a tick.
TEST_F(CharacterTest, RollSpeedClimbsToFullOverTwoSeconds) {
    BeginPlay();
    // Half the climb time gives 540 * (1 - sqrt(1 - 0.25)), about 72, far less than half the full
    // speed.
    Run(1.0);
    // Half-way along an easeInCirc climb.
    EXPECT_NEAR(cube->rotSpeed(), 540.0f * (1.0f - std::sqrt(0.75f)), 1.0f);
    Run(1.0);
    EXPECT_FLOAT_EQ(cube->rotSpeed(), 540.0f);
}

TEST_F(CharacterTest, EachFinishedRollMovesOneBlockAndScoresOne) {
    BeginPlay();
    // The time limit makes a cube that does not roll fail the checks below instead of looping for
    // good.
    while (data->GetCurrentScore() < 5 && e->time().time < 10.0)
        Tick();
    EXPECT_EQ(sound->steps.size(), 5u);
    EXPECT_FLOAT_EQ(cube->GetPosX(), 5.0f);
    EXPECT_FLOAT_EQ(cube->GetPos().y, 0.5f);
    // Each roll adds -90 degrees and the angle is not wrapped at 360, so five rolls give -450.
    EXPECT_FLOAT_EQ(cube->localEulerAnglesAfterRoll().z, -450.0f);

    // A few degrees into the next roll the cube tips forward over its front bottom edge.
    Tick(0.005);
    EXPECT_GT(cube->GetPosX(), 5.0f);
    EXPECT_GT(cube->GetPos().y, 0.5f);
}

struct StepVolumeCase {
    const char* name;
    float columnMoveSpeed;
    float volume;
};

class StepVolumeTest : public PlayerWorld, public testing::WithParamInterface<StepVolumeCase> {};

TEST_P(StepVolumeTest, StepsGetQuieterAsRollAndPillarsSpeedUp) {
    const StepVolumeCase& c = GetParam();
    auto& pillars = e->CreateObject("Pillars").AddComponent<ZuTDPlatformContainer>();
    BeginPlay();
    Run(2.5);
    // The fixture's world root passes states to the player only, so no speed-up of the pillars
    // overwrites this value.
    pillars.columnMoveSpeed = c.columnMoveSpeed;
    // Drops the steps made while the roll was still speeding up; after 2.5 s it is at its full
    // speed.
    sound->steps.clear();
    Run(0.5);
    ASSERT_FALSE(sound->steps.empty());
    EXPECT_NEAR(sound->steps.back(), c.volume, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Character, StepVolumeTest,
                         testing::Values(StepVolumeCase{"PillarsStillFullRoll", 0.0f, 0.6f},
                                         StepVolumeCase{"PillarsAndRollAtFullSpeed", 6.0f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, FirstStepsOfARunAreTheLoudest) {
    BeginPlay();
    Run(3.0);
    ASSERT_GE(sound->steps.size(), 3u);
    EXPECT_LE(sound->steps.front(), 1.0f);
    // Read backwards the volumes must not fall, so in playing order they never rise. Equal
    // neighbours are allowed, as happens once the roll speed is steady.
    EXPECT_TRUE(std::is_sorted(sound->steps.rbegin(), sound->steps.rend()));
}

struct JumpCase {
    const char* name;
    double holdFrame;  // one frame held for this long charges 16 units per second
    int holdFrames;
    float charge;
    float upDuration;
    float downDuration;
    float power;  // the charge's share of the full charge, as the jump sound gets it
    int quarterTurns;
};

class JumpTest : public PlayerWorld, public testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, JumpTimingHeightAndTurnsFollowTheCharge) {
    const JumpCase& c = GetParam();
    BeginPlay();
    Press();
    // At 16 units per second, one frame of 1/16 s gives charge 1. Fifty frames of 0.02 s would
    // give 16 but stop at 12, and a tap of 0.01 s gives 0.16, which is raised to 1.
    for (int i = 0; i < c.holdFrames; ++i)
        Tick(c.holdFrame);
    const float zBefore = cube->localEulerAnglesAfterRoll().z;
    Release();
    Tick(0.001);
    ASSERT_TRUE(cube->isJumping());
    EXPECT_NEAR(cube->jumpDistance(), c.charge, 1e-4f);
    // For charge 1, p is 1/12: up takes 1 / (12 + 1) = 0.076923 s and down 1 / (12 + 0.5) = 0.08
    // s.
    EXPECT_NEAR(cube->jumpUpDuration(), c.upDuration, 1e-5f);
    EXPECT_NEAR(cube->jumpDownDuration(), c.downDuration, 1e-5f);
    ASSERT_EQ(sound->jumpPowers.size(), 1u);
    EXPECT_NEAR(sound->jumpPowers[0], c.power, 1e-5f);

    float peak = 0.0f;
    // The tick that handled the release already counts as time in the air.
    double air = 0.001;
    while (cube->isJumping() && air < 3.0) {
        peak = std::max(peak, cube->GetPos().y);
        Tick(0.001);
        air += 0.001;
    }
    EXPECT_NEAR(air, c.upDuration + c.downDuration, 0.003);
    // The cube's centre rests at 0.5 and rises by the charge, so a full jump peaks at 12.5.
    EXPECT_NEAR(peak, 0.5f + c.charge, 0.01f);
    EXPECT_FLOAT_EQ(cube->GetPos().y, 0.5f);
    // The number of quarter turns is the charge without its fraction: 1.99 still gives one and 3.9
    // gives three. Whole quarters let the cube land flat.
    EXPECT_FLOAT_EQ(zBefore - cube->localEulerAnglesAfterRoll().z, 90.0f * c.quarterTurns);
    EXPECT_EQ(sound->lands, 1);
}

// Up lasts charge / (12 + 12 p), down charge / (12 + 6 p), p = charge / 12: the numbers here
// are those worked out by hand.
INSTANTIATE_TEST_SUITE_P(
    Character, JumpTest,
    testing::Values(
        JumpCase{"TapShorterThanAFrameOfCharge", 0.01, 1, 1.0f, 0.076923f, 0.08f, 0.083333f, 1},
        JumpCase{"Charge1", 1.0 / 16.0, 1, 1.0f, 0.076923f, 0.08f, 0.083333f, 1},
        JumpCase{"Charge1_99", 1.99 / 16.0, 1, 1.99f, 0.142244f, 0.153136f, 0.165833f, 1},
        JumpCase{"Charge3_9", 3.9 / 16.0, 1, 3.9f, 0.245283f, 0.279570f, 0.325f, 3},
        JumpCase{"HeldOneSecondFullCharge", 0.02, 50, 12.0f, 0.5f, 0.666667f, 1.0f, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, ArcSwingSpeedIsFasterForShortJumps) {
    BeginPlay();
    Press();
    Tick();
    Release();
    Tick();
    // The shortest jump swings its arc up to half as fast again as a full one.
    const float factor = 1.5f - 0.5f / 12.0f;
    // The shortest jump has charge 1, so the factor is about 1.458 and the speed must lie between
    // about -729 and -1458. The test accepts any value in that range.
    EXPECT_LE(cube->jumpBarAngleSpeed(), -500.0f * factor + 1e-3f);
    EXPECT_GE(cube->jumpBarAngleSpeed(), -1000.0f * factor - 1e-3f);
}

TEST_F(CharacterTest, LandingDropsRollSpeedToHalfAndClimbsBackInOneSecond) {
    BeginPlay();
    // Past the two-second climb, so the speed before the jump is the full 540 and the climb cannot
    // mix with the recovery after landing.
    Run(2.5);
    Press();
    Tick();
    Release();
    Tick(0.001);
    RunUntilLanded(0.001);
    EXPECT_NEAR(cube->rotSpeed(), 270.0f, 1.0f);
    EXPECT_EQ(sound->lands, 1);
    Run(0.5, 0.001);
    // Half the recovery time has passed, which on the same curve gives about 306, not the middle
    // value 405.
    EXPECT_NEAR(cube->rotSpeed(), 270.0f + 270.0f * (1.0f - std::sqrt(0.75f)), 2.0f);
    Run(0.5, 0.001);
    EXPECT_FLOAT_EQ(cube->rotSpeed(), 540.0f);
}

TEST_F(CharacterTest, LandingScoresOneAndTheRollGoesOnFromTheLandingPoint) {
    BeginPlay();
    Press();
    Tick();
    Release();
    Tick(0.001);
    // Read after take-off, so rolls finished earlier are left out and the landing alone accounts
    // for the added point.
    const int64_t before = data->GetCurrentScore();
    RunUntilLanded(0.001);
    EXPECT_EQ(data->GetCurrentScore(), before + 1);
    const float landedX = cube->GetPosX();
    Run(1.0);
    EXPECT_GT(cube->GetPosX(), landedX);
    EXPECT_FALSE(cube->isJumping());
}

TEST_F(CharacterTest, ReleaseDuringAJumpDoesNothing) {
    BeginPlay();
    Press();
    // A hold of 0.2 s charges 3.2, enough for about 0.45 s in the air; the second press and
    // release both fall inside that time.
    Run(0.2);
    Release();
    Tick();
    const float charge = cube->jumpDistance();
    Press();
    Run(0.1);
    EXPECT_FLOAT_EQ(cube->jumpDistance(), charge) << "nothing charges in the air";
    Release();
    Tick();
    EXPECT_EQ(sound->jumpPowers.size(), 1u);
}

struct ContactCase {
    const char* name;
    int layer;
    ZuGameState state;
    int64_t points;
    int scoreSounds;
    int deadSounds;
};

class ContactTest : public PlayerWorld, public testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTest, ContactsByLayer) {
    const ContactCase& c = GetParam();
    BeginPlay();
    Run(0.4);
    ASSERT_EQ(gm->currGameState, ZuGameState::Play);
    const int64_t before = data->GetCurrentScore();
    engine::TriggerContact contact;
    // The handler is called directly with only the layer filled in, so the outcome rests on the
    // layer and not on the physics.
    contact.otherLayer = c.layer;
    cube->OnTriggerEnter(contact);
    EXPECT_EQ(gm->currGameState, c.state);
    EXPECT_EQ(data->GetCurrentScore() - before, c.points);
    EXPECT_EQ(sound->scores, c.scoreSounds);
    EXPECT_EQ(sound->deadHits, c.deadSounds);
}

INSTANTIATE_TEST_SUITE_P(
    Character, ContactTest,
    testing::Values(ContactCase{"ObstacleEndsTheRun", ZuGameManager::LayerObstacle,
                                ZuGameState::PlayDeadBegin, 0, 0, 1},
                    ContactCase{"ScoreTriggerAddsTen", ZuGameManager::LayerScore, ZuGameState::Play,
                                10, 1, 0},
                    ContactCase{"AnyOtherLayerIsIgnored", 3, ZuGameState::Play, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, RollingIntoAnObstacleBlockEndsTheRun) {
    engine::GameObject& block = e->CreateObject("Block");
    block.SetLayer(ZuGameManager::LayerObstacle);
    block.transform().SetPosition({4.0f, 0.5f, 0.0f});
    block.AddComponent<engine::BoxCollider2D>();
    BeginPlay();
    // Ends at the first hit, or after 4 s if the cube never meets the block.
    while (sound->deadHits == 0 && e->time().time < 4.0)
        Tick();
    EXPECT_EQ(gm->currGameState, ZuGameState::PlayDeadBegin);
    EXPECT_NEAR(cube->GetPosX(), 3.0f, 1.0f) << "the cube touched the block's near side";
    EXPECT_FALSE(cube->gameObject().activeSelf());
    EXPECT_EQ(sound->deadHits, 1);
}

TEST_F(CharacterTest, NothingMovesOutsidePlay) {
    gm->StartHomeBeginState();
    Press();
    Run(1.0);
    EXPECT_FLOAT_EQ(cube->GetPosX(), 0.0f);
    EXPECT_FLOAT_EQ(cube->jumpDistance(), 0.0f);
}

TEST_F(CharacterTest, ResultPutsTheCubeBackAtRest) {
    BeginPlay();
    Run(2.0);
    Press();
    Run(0.3);
    Release();
    Run(0.1);
    // The jump of charge 4.8 is still on its way up here, so the reset has to undo a height and a
    // turn in progress.
    gm->StartPlayDeadBeginState();
    gm->StartPlayEndState();
    gm->StartResultBeginState();
    EXPECT_EQ(cube->GetPos(), glm::vec3(0.0f, 0.5f, 0.0f));
    ASSERT_NE(cube->shadowProjector(), nullptr);
    // At rest height the fading rule would give about 0.96, so exactly 1 shows that the reset
    // writes the value itself.
    EXPECT_FLOAT_EQ(cube->shadowProjector()->opacity, 1.0f);
    EXPECT_FLOAT_EQ(cube->shadowProjector()->size, 1.0f);
}

TEST_F(CharacterTest, ShadowFadesAndWidensWithHeight) {
    BeginPlay();
    Press();
    Run(1.0);
    Release();
    // A full jump rises for 0.5 s, so the cube is near its top at about 12.5: opacity is then near
    // 0.11 and size near 1.45.
    Run(0.5, 0.001);
    engine::BlobShadow* shadow = cube->shadowProjector();
    ASSERT_NE(shadow, nullptr);
    const float h = std::min(cube->GetPos().y / 14.0f, 1.0f);
    EXPECT_NEAR(shadow->opacity, 1.0f - h, 1e-5f);
    EXPECT_NEAR(shadow->size, 1.5f - 0.5f * (1.0f - h), 1e-5f);
}

TEST_F(CharacterTest, OpenGLES2DevicesHaveNoShadow) {
    // The engine from SetUp is dropped because the graphics API has to be set between building the
    // managers and creating the player.
    TearDown();
    BuildManagers();
    e->device().graphicsApi = "OpenGLES2";
    CreatePlayer();
    EXPECT_EQ(cube->shadowProjector(), nullptr);
    BeginPlay();
    Press();
    Run(0.5);
    Release();
    Run(0.5);
    // The component is still on the object although shadowProjector returns null; it must stay
    // disabled even through a jump.
    EXPECT_FALSE(cube->gameObject().GetComponent<engine::BlobShadow>()->enabled());
}

}  // namespace

namespace {

TEST_F(CharacterTest, TraceTellsTakeOffLandingAndHit) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    e->trace().SetOutput(out);
    BeginPlay();
    Press();
    Tick(0.01);
    Release();
    Tick(0.001);
    RunUntilLanded(0.001);
    engine::TriggerContact contact;
    contact.otherLayer = ZuGameManager::LayerObstacle;
    cube->OnTriggerEnter(contact);
    // Buffered events must reach the file before it is rewound, and the trace must let go of the
    // file before fclose.
    e->trace().Flush();
    e->trace().SetOutput(nullptr);

    std::rewind(out);
    std::vector<std::string> kinds;
    char line[512];
    // Each line holds one JSON object and must fit the buffer, or the parser would get only a
    // piece of it.
    while (std::fgets(line, sizeof line, out)) {
        const auto j = nlohmann::json::parse(line);
        const std::string ev = j.value("ev", "");
        if (ev == "jump") {
            EXPECT_EQ(j["charge"].get<double>(), 1.0) << "the shortest jump, after rounding up";
        } else if (ev == "hit") {
            EXPECT_EQ(j["layer"].get<int>(), ZuGameManager::LayerObstacle);
        }
        // Other events are passed over, so only the order of these three is compared.
        if (ev == "jump" || ev == "land" || ev == "hit")
            kinds.push_back(ev);
    }
    std::fclose(out);
    EXPECT_EQ(kinds, (std::vector<std::string>{"jump", "land", "hit"}));
}

}  // namespace

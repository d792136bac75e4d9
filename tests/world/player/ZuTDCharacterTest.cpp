// The cube: rolling speed, charge, the jump's timing, height and turns, and its contacts.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerWorld.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/TriggerContact.h"
#include "engine/render/BlobShadow.h"
#include "world/platform/ZuTDPlatformContainer.h"

namespace {

using CharacterTest = PlayerWorld;

TEST_F(CharacterTest, RollSpeedClimbsToFullOverTwoSeconds) {
    BeginPlay();
    Run(1.0);
    // Half-way along an easeInCirc climb.
    EXPECT_NEAR(cube->rotSpeed(), 540.0f * (1.0f - std::sqrt(0.75f)), 1.0f);
    Run(1.0);
    EXPECT_FLOAT_EQ(cube->rotSpeed(), 540.0f);
}

TEST_F(CharacterTest, EachFinishedRollMovesOneBlockAndScoresOne) {
    BeginPlay();
    while (data->GetCurrentScore() < 5 && e->time().time < 10.0)
        Tick();
    EXPECT_EQ(sound->steps.size(), 5u);
    EXPECT_FLOAT_EQ(cube->GetPosX(), 5.0f);
    EXPECT_FLOAT_EQ(cube->GetPos().y, 0.5f);
    EXPECT_FLOAT_EQ(cube->localEulerAnglesAfterRoll().z, -450.0f);

    // A few degrees into the next roll the cube tips forward over its front bottom edge.
    Tick(0.005);
    EXPECT_GT(cube->GetPosX(), 5.0f);
    EXPECT_GT(cube->GetPos().y, 0.5f);
}

TEST_F(CharacterTest, StepsGetQuieterAsRollAndPillarsSpeedUp) {
    struct {
        const char* name;
        float columnMoveSpeed;
        float volume;
    } kCases[] = {
        {"pillars still, full roll", 0.0f, 0.6f},
        {"pillars and roll at full speed", 6.0f, 0.2f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto& pillars = e->CreateObject("Pillars").AddComponent<ZuTDPlatformContainer>();
        BeginPlay();
        Run(2.5);
        pillars.columnMoveSpeed = c.columnMoveSpeed;
        sound->steps.clear();
        Run(0.5);
        ASSERT_FALSE(sound->steps.empty());
        EXPECT_NEAR(sound->steps.back(), c.volume, 1e-4f);
    }
}

TEST_F(CharacterTest, FirstStepsOfARunAreTheLoudest) {
    BeginPlay();
    Run(3.0);
    ASSERT_GE(sound->steps.size(), 3u);
    EXPECT_LE(sound->steps.front(), 1.0f);
    EXPECT_TRUE(std::is_sorted(sound->steps.rbegin(), sound->steps.rend()));
}

TEST_F(CharacterTest, JumpTimingHeightAndTurnsFollowTheCharge) {
    struct {
        const char* name;
        double holdFrame;  // one frame held for this long charges 16 units per second
        int holdFrames;
        float charge;
        int quarterTurns;
    } kCases[] = {
        {"a tap shorter than a frame of charge", 0.01, 1, 1.0f, 1},
        {"charge 1.0", 1.0 / 16.0, 1, 1.0f, 1},
        {"charge 1.99", 1.99 / 16.0, 1, 1.99f, 1},
        {"charge 3.9", 3.9 / 16.0, 1, 3.9f, 3},
        {"held 1 s: full charge", 0.02, 50, 12.0f, 12},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BeginPlay();
        Press();
        for (int i = 0; i < c.holdFrames; ++i)
            Tick(c.holdFrame);
        const float zBefore = cube->localEulerAnglesAfterRoll().z;
        Release();
        Tick(0.001);
        ASSERT_TRUE(cube->isJumping());
        EXPECT_NEAR(cube->jumpDistance(), c.charge, 1e-4f);

        const float p = c.charge / 12.0f;
        const float up = c.charge / (12.0f + 12.0f * p);
        const float down = c.charge / (12.0f + 6.0f * p);
        EXPECT_NEAR(cube->jumpUpDuration(), up, 1e-5f);
        EXPECT_NEAR(cube->jumpDownDuration(), down, 1e-5f);
        ASSERT_EQ(sound->jumpPowers.size(), 1u);
        EXPECT_NEAR(sound->jumpPowers[0], p, 1e-5f);

        float peak = 0.0f;
        double air = 0.001;
        while (cube->isJumping() && air < 3.0) {
            peak = std::max(peak, cube->GetPos().y);
            Tick(0.001);
            air += 0.001;
        }
        EXPECT_NEAR(air, up + down, 0.003);
        EXPECT_NEAR(peak, 0.5f + c.charge, 0.01f);
        EXPECT_FLOAT_EQ(cube->GetPos().y, 0.5f);
        EXPECT_FLOAT_EQ(zBefore - cube->localEulerAnglesAfterRoll().z, 90.0f * c.quarterTurns);
        EXPECT_EQ(sound->lands, 1);
    }
}

TEST_F(CharacterTest, ArcSwingSpeedIsFasterForShortJumps) {
    BeginPlay();
    Press();
    Tick();
    Release();
    Tick();
    // The shortest jump swings its arc up to half as fast again as a full one.
    const float factor = 1.5f - 0.5f / 12.0f;
    EXPECT_LE(cube->jumpBarAngleSpeed(), -500.0f * factor + 1e-3f);
    EXPECT_GE(cube->jumpBarAngleSpeed(), -1000.0f * factor - 1e-3f);
}

TEST_F(CharacterTest, LandingDropsRollSpeedToHalfAndClimbsBackInOneSecond) {
    BeginPlay();
    Run(2.5);
    Press();
    Tick();
    Release();
    Tick(0.001);
    RunUntilLanded(0.001);
    EXPECT_NEAR(cube->rotSpeed(), 270.0f, 1.0f);
    EXPECT_EQ(sound->lands, 1);
    Run(0.5, 0.001);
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

TEST_F(CharacterTest, ContactsByLayer) {
    struct {
        const char* name;
        int layer;
        ZuGameState state;
        int64_t points;
        int scoreSounds;
        int deadSounds;
    } kCases[] = {
        {"obstacle ends the run", ZuGameManager::LayerObstacle, ZuGameState::PlayDeadBegin, 0, 0,
         1},
        {"score trigger adds ten", ZuGameManager::LayerScore, ZuGameState::Play, 10, 1, 0},
        {"any other layer is ignored", 3, ZuGameState::Play, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BeginPlay();
        Run(0.4);
        ASSERT_EQ(gm->currGameState, ZuGameState::Play);
        const int64_t before = data->GetCurrentScore();
        engine::TriggerContact contact;
        contact.otherLayer = c.layer;
        cube->OnTriggerEnter(contact);
        EXPECT_EQ(gm->currGameState, c.state);
        EXPECT_EQ(data->GetCurrentScore() - before, c.points);
        EXPECT_EQ(sound->scores, c.scoreSounds);
        EXPECT_EQ(sound->deadHits, c.deadSounds);
    }
}

TEST_F(CharacterTest, RollingIntoAnObstacleBlockEndsTheRun) {
    engine::GameObject& block = e->CreateObject("Block");
    block.SetLayer(ZuGameManager::LayerObstacle);
    block.transform().SetPosition({4.0f, 0.5f, 0.0f});
    block.AddComponent<engine::BoxCollider2D>();
    BeginPlay();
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
    gm->StartPlayDeadBeginState();
    gm->StartPlayEndState();
    gm->StartResultBeginState();
    EXPECT_EQ(cube->GetPos(), glm::vec3(0.0f, 0.5f, 0.0f));
    ASSERT_NE(cube->shadowProjector(), nullptr);
    EXPECT_FLOAT_EQ(cube->shadowProjector()->opacity, 1.0f);
    EXPECT_FLOAT_EQ(cube->shadowProjector()->size, 1.0f);
}

TEST_F(CharacterTest, ShadowFadesAndWidensWithHeight) {
    BeginPlay();
    Press();
    Run(1.0);
    Release();
    Run(0.5, 0.001);
    engine::BlobShadow* shadow = cube->shadowProjector();
    ASSERT_NE(shadow, nullptr);
    const float h = std::min(cube->GetPos().y / 14.0f, 1.0f);
    EXPECT_NEAR(shadow->opacity, 1.0f - h, 1e-5f);
    EXPECT_NEAR(shadow->size, 1.5f - 0.5f * (1.0f - h), 1e-5f);
}

TEST_F(CharacterTest, OpenGLES2DevicesHaveNoShadow) {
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
    e->trace().Flush();
    e->trace().SetOutput(nullptr);

    std::rewind(out);
    std::vector<std::string> kinds;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        const auto j = nlohmann::json::parse(line);
        const std::string ev = j.value("ev", "");
        if (ev == "jump") {
            EXPECT_EQ(j["charge"].get<double>(), 1.0) << "the shortest jump, after rounding up";
        } else if (ev == "hit") {
            EXPECT_EQ(j["layer"].get<int>(), ZuGameManager::LayerObstacle);
        }
        if (ev == "jump" || ev == "land" || ev == "hit")
            kinds.push_back(ev);
    }
    std::fclose(out);
    EXPECT_EQ(kinds, (std::vector<std::string>{"jump", "land", "hit"}));
}

}  // namespace

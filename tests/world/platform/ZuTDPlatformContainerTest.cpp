// The row of pillars: the ring, recycling, the scroll speed, the wall schedule, the colour
// blocks and the beat pulses.
#include <gtest/gtest.h>

#include "PlatformKit.h"

namespace {
using platform_kit::World;
// Drives the row of sixteen columns as a ring: the leftmost and rightmost indices move on while
// the array order stays fixed. During play a column far enough behind the cube goes to the right
// end, and that recycle count decides when walls appear, while the colour index steps with it.
// World supplies the game state, the cube's position and the frames. After StartRecycling one
// column is recycled per frame, so frame counts in those tests are recycle counts. Beat pulses go
// round the array by their own indices, apart from the ring.
constexpr int kCount = ZuTDPlatformContainer::PlatformColumnCount;

// Walking the ring from the leftmost column, every column stands 2 units after the one before.
void ExpectRing(const ZuTDPlatformContainer& p) {
    // The rightmost column is the one just before the leftmost in array order: with leftmost 5 it
    // is (5 + 15) % 16 = 4.
    EXPECT_EQ(p.rightmostColIndex, (p.leftmostColIndex + kCount - 1) % kCount);
    for (int k = 1; k < kCount; ++k) {
        const ZuTDPlatformColumn* prev = p.arrPlatformColumn[(p.leftmostColIndex + k - 1) % kCount];
        const ZuTDPlatformColumn* col = p.arrPlatformColumn[(p.leftmostColIndex + k) % kCount];
        // The tolerance allows for rounding, as positions are built up from many small slides and
        // steps.
        EXPECT_NEAR(col->GetLocalPosX() - prev->GetLocalPosX(), 2.0f, 1e-4f) << "step " << k;
    }
}

std::vector<int> WallRecycles(World& w) {
    std::vector<int> out;
    // Events come back in the order they were traced, so the result can be compared with a
    // schedule. Callers turn on CaptureTrace before the run.
    for (const auto& ev : w.Events("wall"))
        out.push_back(ev["recycle"].get<int>());
    return out;
}

TEST(PlatformContainerTest, CreateBuildsSixteenColumnsWithoutComplaint) {
    World w;
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(w.problems.empty()) << w.problems.front();
    for (int i = 0; i < kCount; ++i) {
        ASSERT_NE(w.platform->arrPlatformColumn[i], nullptr);
        EXPECT_NE(w.platform->arrPlatformColumn[i]->GetBrick(0), nullptr);
        EXPECT_NE(w.platform->arrPlatformColumn[i]->GetBrick(1), nullptr);
    }
    EXPECT_EQ(w.platform->leftmostColIndex, 0);
    EXPECT_EQ(w.platform->rightmostColIndex, 15);
    // Each of the sixteen columns has already used up one colour step, so the first recycled
    // column takes step 16.
    EXPECT_EQ(w.platform->currColorBlockIndex, 16);
    EXPECT_NE(w.platform->coinAddPS, nullptr);
    ASSERT_NE(w.platform->obstacleContainer, nullptr);
    EXPECT_FALSE(w.platform->obstacleContainer->gameObject().activeSelf());
}

TEST(PlatformContainerTest, LayoutStartsAtTheLeftmostColumn) {
    struct {
        const char* name;
        int leftmost;
    } kCases[] = {{"from index 0", 0}, {"from index 5", 5}, {"from index 15", 15}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        World w;
        w.platform->leftmostColIndex = c.leftmost;
        // Both indices are set together, because the layout must start from a ring that agrees
        // with itself.
        w.platform->rightmostColIndex = (c.leftmost + kCount - 1) % kCount;
        w.platform->StartHomeBeginState();
        for (int k = 0; k < kCount; ++k) {
            const ZuTDPlatformColumn* col =
                w.platform->arrPlatformColumn[(c.leftmost + k) % kCount];
            // Position follows the place in the ring, not the array index: with leftmost 5, k = 11
            // is array index 0 and stands at x = 14.
            EXPECT_FLOAT_EQ(col->GetLocalPosX(), -8.0f + 2.0f * k);
            EXPECT_FLOAT_EQ(col->transform().localPosition().y, 0.0f);
        }
        EXPECT_FLOAT_EQ(w.platform->GetLeftmostColumnPosX(), -8.0f);
        EXPECT_FLOAT_EQ(w.platform->GetRightmostColumnPosX(), 22.0f);
        EXPECT_FLOAT_EQ(w.platform->GetInitCamTargetPosX(), 0.0f);
    }
}

TEST(PlatformContainerTest, RecyclesAColumnExactlyEightUnitsBehindTheCube) {
    // The leftmost column stands at -8, so a cube at 0 is exactly 8 ahead and the limit itself
    // counts; at -0.01 the gap is 7.99 and nothing moves.
    struct {
        const char* name;
        float cubeX;
        bool recycled;
    } kCases[] = {{"8 behind", 0.0f, true}, {"7.99 behind", -0.01f, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        World w;
        w.platform->StartHomeBeginState();
        w.SetState(ZuGameState::Play);
        w.SetCubeX(c.cubeX);
        w.Frames(1);
        EXPECT_EQ(w.platform->leftmostColIndex, c.recycled ? 1 : 0);
        EXPECT_EQ(w.platform->GetRecycleCount(), c.recycled ? 1 : 0);
    }
}

TEST(PlatformContainerTest, RecyclesAtMostOneColumnPerFrameAndKeepsTheRing) {
    World w;
    w.StartRecycling();
    // Forty frames take the sixteen columns round the ring more than twice, so both indices wrap.
    for (int frame = 1; frame <= 40; ++frame) {
        const float rightX = w.Rightmost()->GetLocalPosX();
        // Taken before the frame, since afterwards this column is the rightmost and another one is
        // leftmost.
        ZuTDPlatformColumn* moving = w.Leftmost();
        w.Frames(1);
        ASSERT_EQ(w.platform->GetRecycleCount(), frame);
        EXPECT_EQ(w.Rightmost(), moving);
        EXPECT_FLOAT_EQ(moving->GetLocalPosX(), rightX + 2.0f);
        ExpectRing(*w.platform);
    }
}

TEST(PlatformContainerTest, RecycledColumnRisesIntoPlaceWhileTheRowSlides) {
    World w;
    w.platform->StartHomeBeginState();
    w.SetState(ZuGameState::Play);
    w.SetCubeX(0.0f);
    ZuTDPlatformColumn* moving = w.Leftmost();
    w.Frames(1);
    ASSERT_EQ(w.Rightmost(), moving);
    // The rise starts at -10, and one frame must not lift the column even half-way.
    EXPECT_LT(moving->transform().localPosition().y, -5.0f);
    w.Seconds(1.1);
    EXPECT_FLOAT_EQ(moving->transform().localPosition().y, 0.0f);
    ExpectRing(*w.platform);
}

TEST(PlatformContainerTest, RowStandsStillOutsidePlay) {
    // PlayDeadBegin is not in this list, because there the row is still slowing down.
    const ZuGameState kStill[] = {ZuGameState::HomeBegin,   ZuGameState::Home,
                                  ZuGameState::PlayBegin,   ZuGameState::PlayEnd,
                                  ZuGameState::ResultBegin, ZuGameState::Result};
    for (ZuGameState s : kStill) {
        SCOPED_TRACE(ZuGameStateName(s));
        World w;
        w.platform->StartHomeBeginState();
        // With this speed and the cube at 100, the row would both slide and recycle in Play, so
        // standing still can only come from the state.
        w.platform->columnMoveSpeed = 6.0f;
        w.SetState(s);
        w.SetCubeX(100.0f);
        w.Frames(10);
        EXPECT_FLOAT_EQ(w.platform->GetLeftmostColumnPosX(), -8.0f);
        EXPECT_EQ(w.platform->GetRecycleCount(), 0);
    }
}

TEST(PlatformContainerTest, ScrollSpeedRampsAfterTwoSecondsAndStopsAfterDeath) {
    World w;
    w.platform->StartHomeBeginState();
    w.SetState(ZuGameState::PlayBegin);
    w.platform->StartPlayBeginState();
    w.SetState(ZuGameState::Play);
    // The row waits for 2 s and then speeds up during the third second: nothing at 2.0 s, part of
    // the speed at 2.5 s and the full 6 at 3.0 s.
    w.Seconds(2.0);
    EXPECT_FLOAT_EQ(w.platform->GetColumnMoveSpeedPercent(), 0.0f);
    w.Seconds(0.5);
    EXPECT_GT(w.platform->GetColumnMoveSpeedPercent(), 0.0f);
    EXPECT_LT(w.platform->GetColumnMoveSpeedPercent(), 1.0f);
    w.Seconds(0.5);
    EXPECT_FLOAT_EQ(w.platform->GetColumnMoveSpeedPercent(), 1.0f);
    EXPECT_FLOAT_EQ(w.platform->columnMoveSpeed, 6.0f);

    w.SetState(ZuGameState::PlayDeadBegin);
    w.platform->StartPlayDeadBeginState();
    // The slowdown lasts 0.3 s. With frames of 0.02 s, frame 14 is still inside it and frame 16 is
    // past its end.
    w.Seconds(0.28);
    EXPECT_GT(w.platform->GetColumnMoveSpeedPercent(), 0.0f);
    w.Seconds(0.04);  // 0.3 s and the frame that ends it
    EXPECT_FLOAT_EQ(w.platform->GetColumnMoveSpeedPercent(), 0.0f);
}

TEST(PlatformContainerTest, DeathDuringTheRampKeepsTheRowStopped) {
    World w;
    w.platform->StartHomeBeginState();
    w.platform->StartPlayBeginState();
    w.SetState(ZuGameState::Play);
    // Half a second of the speed-up is still to come when the cube dies.
    w.Seconds(2.5);
    ASSERT_GT(w.platform->columnMoveSpeed, 0.0f);
    w.SetState(ZuGameState::PlayDeadBegin);
    w.platform->StartPlayDeadBeginState();
    w.Seconds(0.32);
    EXPECT_FLOAT_EQ(w.platform->columnMoveSpeed, 0.0f);
    // This runs past the moment when the speed-up would have ended, so a ramp that was still
    // writing the speed would show here.
    w.Seconds(1.0);
    EXPECT_FLOAT_EQ(w.platform->columnMoveSpeed, 0.0f);
}

TEST(PlatformContainerTest, SlidingRowMovesBySpeedTimesGameTime) {
    World w;
    w.platform->StartHomeBeginState();
    w.SetState(ZuGameState::Play);
    w.SetCubeX(-1000.0f);  // far behind: nothing is recycled
    // Set by hand without StartPlayBeginState, so no ramp overwrites it. Ten frames of 0.02 s at
    // speed 5 move the row by 1, from -8 to -9.
    w.platform->columnMoveSpeed = 5.0f;
    w.Frames(10);
    EXPECT_NEAR(w.platform->GetLeftmostColumnPosX(), -8.0f - 5.0f * 0.2f, 1e-4f);
    ExpectRing(*w.platform);
}

TEST(PlatformContainerTest, WallsStandOnTheScheduledRecycles) {
    World w;
    w.CaptureTrace();
    w.StartRecycling();
    w.Frames(150);
    // The first wall comes at recycle 23, the next after 22 more and the later ones after 21 each.
    // The run stops on the frame of the last one.
    EXPECT_EQ(WallRecycles(w), (std::vector<int>{23, 45, 66, 87, 108, 129, 150}));
}

TEST(PlatformContainerTest, WallStandsOnTheColumnJustMovedAndGoesSixteenRecyclesLater) {
    World w;
    w.StartRecycling();
    w.Frames(23);
    ZuTDPlatformColumn* carrier = w.Rightmost();
    EXPECT_EQ(w.wall->GetParentPlatformColumn(), carrier);
    EXPECT_TRUE(w.wall->gameObject().activeSelf());
    // As a child of the column, the wall moves along with it.
    EXPECT_EQ(w.wall->gameObject().parent(), &carrier->gameObject());
    w.Frames(15);
    EXPECT_EQ(w.wall->GetParentPlatformColumn(), carrier);
    // A column comes up for recycling again after sixteen others have had their turn, counting its
    // own: placed at 23, it moves at 39, and the wall must be off it by then.
    w.Frames(1);
    EXPECT_EQ(w.wall->GetParentPlatformColumn(), nullptr);
    EXPECT_FALSE(w.wall->gameObject().activeSelf());
}

TEST(PlatformContainerTest, WallScheduleAfterAContinue) {
    struct {
        const char* name;
        int wallsBefore;
        int firstWallAfter;
    } kCases[] = {
        {"after one wall", 1, 22}, {"after two walls", 2, 21}, {"after five walls", 5, 21}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        World w;
        w.CaptureTrace();
        w.StartRecycling();
        while (static_cast<int>(w.Events("wall").size()) < c.wallsBefore)
            w.Frames(1);
        // A few frames more leave the count in the middle of a gap, so the continue has something
        // to reset.
        w.Frames(3);
        w.platform->StartResultBeginState();
        // Set before StartPlayBeginState, with no return to the home state in between; this is
        // what makes the new run a continue.
        ZuGameManager::Instance->continueCount = 1;
        w.SetState(ZuGameState::PlayBegin);
        w.platform->StartPlayBeginState();
        EXPECT_EQ(w.platform->GetRecycleCount(), 0);
        EXPECT_FLOAT_EQ(w.platform->GetLeftmostColumnPosX(), -8.0f);
        w.SetState(ZuGameState::Play);
        w.SetCubeX(100000.0f);
        while (static_cast<int>(w.Events("wall").size()) < c.wallsBefore + 1)
            w.Frames(1);
        const auto walls = w.Events("wall");
        // The recycle count restarts at 0, but the gap is the one that was due next: 22 after the
        // first wall, 21 after later ones.
        EXPECT_EQ(walls.back()["recycle"].get<int>(), c.firstWallAfter);
        EXPECT_EQ(walls.back()["showCount"].get<int>(), c.wallsBefore);  // difficulty kept
    }
}

TEST(PlatformContainerTest, HomeBeginStartsTheScheduleAndTheDifficultyAfresh) {
    World w;
    w.CaptureTrace();
    w.StartRecycling();
    // Fifty recycles bring the walls at 23 and 45, so the one after the restart is the third
    // event.
    w.Frames(50);
    w.StartRecycling();
    w.Frames(23);
    const auto walls = w.Events("wall");
    ASSERT_EQ(walls.size(), 3u);
    EXPECT_EQ(walls.back()["recycle"].get<int>(), 23);
    EXPECT_EQ(walls.back()["showCount"].get<int>(), 0);
    EXPECT_EQ(walls.back()["holeCount"].get<int>(), 11);
}

TEST(PlatformContainerTest, ColourBlocksCycleEveryHundredColumns) {
    World w;
    w.StartRecycling();
    // The index starts at 16, so 83 recycles bring it to 99, the last step of the block.
    w.Frames(83);
    EXPECT_EQ(w.platform->currColorBlockIndex, 99);
    // Copies are needed, because the next frame replaces both colours.
    const glm::vec4 oldStart = w.platform->startColor;
    const glm::vec4 oldEnd = w.platform->endColor;
    ZuTDPlatformColumn* first = w.Leftmost();
    w.Frames(1);
    EXPECT_EQ(w.platform->currColorBlockIndex, 0);
    // The new block starts from the colour where the old one ended, so the row shows no jump
    // between blocks.
    EXPECT_EQ(w.platform->startColor, oldEnd);
    EXPECT_NE(w.platform->startColor, oldStart);
    // The top brick's bottom vertices carry the column's colour within its random variation.
    const engine::Mesh& mesh = first->GetBrick(0)->GetMesh();
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        if (mesh.positions[i].y > 0.0f)
            continue;
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(mesh.colors[i][ch], oldEnd[ch], 0.1f + 1e-5f);
    }
    w.Frames(99);
    EXPECT_EQ(w.platform->currColorBlockIndex, 99);
    w.Frames(1);
    EXPECT_EQ(w.platform->currColorBlockIndex, 0);
}

TEST(PlatformContainerTest, RandomColoursAreSaturated) {
    World w;
    w.StartRecycling();
    for (int block = 0; block < 30; ++block) {
        // A hundred recycles cross the block border exactly once, so each round sees a newly drawn
        // end colour.
        w.Frames(100);
        const glm::vec4 c = w.platform->endColor;
        EXPECT_EQ(c.a, 1.0f);
        int zeros = 0;
        for (int ch = 0; ch < 3; ++ch)
            zeros += c[ch] == 0.0f ? 1 : 0;
        EXPECT_GE(zeros, 1);
        // Exact comparison works because the strong channel holds one of these constants
        // unchanged. Each channel has its own.
        const bool strong = c.r == 0.81f || c.g == 0.72f || c.b == 0.9f;
        EXPECT_TRUE(strong);
    }
}

TEST(PlatformContainerTest, BeatEventsPulseTheirBricks) {
    struct {
        const char* name;
        ZuBeatEventInfo::Type type;
        int brick;
        float peakDepth;
    } kCases[] = {
        {"energy", ZuBeatEventInfo::Type::Energy, 1, 10.0f},
        {"kick", ZuBeatEventInfo::Type::Kick, 0, 3.6f},
        {"snare", ZuBeatEventInfo::Type::Snare, 0, 4.4f},
        {"hi-hat", ZuBeatEventInfo::Type::HitHat, 0, 5.2f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        World w;
        const ZuTDPlatformBrick* brick = w.platform->arrPlatformColumn[0]->GetBrick(c.brick);
        const ZuTDPlatformBrick* other = w.platform->arrPlatformColumn[0]->GetBrick(1 - c.brick);
        // Each case has a fresh World, so its first event goes to column 0. Energy pulses the
        // lower brick and the other three the top one.
        w.platform->PlayBeatDetectFX({c.type});
        EXPECT_FLOAT_EQ(brick->GetScale().z, c.peakDepth);
        EXPECT_FLOAT_EQ(other->GetScale().z, 2.0f);
        w.Seconds(0.1);
        EXPECT_NEAR(brick->GetScale().z, c.peakDepth, 1e-3f);  // the hold
        w.Seconds(0.54);
        EXPECT_FLOAT_EQ(brick->GetScale().z, 2.0f);
    }
}

TEST(PlatformContainerTest, BeatIndicesFollowArrayOrderPerEventType) {
    World w;
    const ZuBeatEventInfo kick{ZuBeatEventInfo::Type::Kick};
    // No frame runs between the sixteen kicks: each call moves the index on by one, and the last
    // wraps it to 0.
    for (int i = 0; i < 16; ++i)
        w.platform->PlayBeatDetectFX(kick);
    EXPECT_EQ(w.platform->beatDetectPlayKickIndex, 0);
    EXPECT_EQ(w.platform->beatDetectPlaySnareIndex, 0);
    // Lets the first round die down, so that depth 2 on column 1 shows it was not pulsed again.
    w.Seconds(1.0);
    w.platform->PlayBeatDetectFX(kick);  // the seventeenth pulses the first column again
    EXPECT_FLOAT_EQ(w.platform->arrPlatformColumn[0]->GetBrick(0)->GetScale().z, 3.6f);
    EXPECT_FLOAT_EQ(w.platform->arrPlatformColumn[1]->GetBrick(0)->GetScale().z, 2.0f);
    w.platform->PlayBeatDetectFX({ZuBeatEventInfo::Type::Snare});
    EXPECT_EQ(w.platform->beatDetectPlaySnareIndex, 1);
    EXPECT_EQ(w.platform->beatDetectPlayKickIndex, 1);
    // The snare replaces the kick's 3.6 on the same brick with its own peak; the two do not add
    // up.
    EXPECT_FLOAT_EQ(w.platform->arrPlatformColumn[0]->GetBrick(0)->GetScale().z, 4.4f);
}

TEST(PlatformContainerTest, UnknownBeatEventsAreIgnored) {
    World w;
    w.platform->PlayBeatDetectFX({ZuBeatEventInfo::Type::None});
    EXPECT_EQ(w.platform->beatDetectPlayKickIndex + w.platform->beatDetectPlaySnareIndex +
                  w.platform->beatDetectPlayHitHatIndex + w.platform->beatDetectPlayEnergyIndex,
              0);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_FLOAT_EQ(w.platform->arrPlatformColumn[i]->GetBrick(0)->GetScale().z, 2.0f);
        EXPECT_FLOAT_EQ(w.platform->arrPlatformColumn[i]->GetBrick(1)->GetScale().z, 2.0f);
    }
}

}  // namespace

// The obstacle wall: hole sizes by show count, spikes, the decoy gap, hiding, the score
// trigger, the trace line and the hole a player aims at.
#include <gtest/gtest.h>

#include <set>

#include "PlatformKit.h"
#include "engine/physics/Collider2D.h"
#include "support/MeshWinding.h"

namespace {
using platform_kit::World;
// The number of blocks in the wall, 13; valid block indices run from 0 to 12.
constexpr int kBlocks = ZuTDObstacleContainer::MaxObstacleCount;

// Shows one wall with the given show count on column 0.
void ShowAt(World& w, int showCount) {
    // Show reads this count to choose the wall and then raises it, so it has to be set before each
    // call.
    w.wall->showCount = showCount;
    w.wall->Show(w.platform->arrPlatformColumn[0]);
}

// Every block is shown except the hole and the decoy.
void ExpectBlocksMatchHole(const ZuTDObstacleContainer& wall) {
    const int start = wall.GetHollStartBlockIndex();
    const int count = wall.GetHollCount();
    for (int i = 0; i < kBlocks; ++i) {
        // The hole is half open: start 1 with 11 blocks covers 1 to 11. A wall without a decoy
        // reports -1, which matches no block index.
        const bool gap = (i >= start && i < start + count) || i == wall.GetDecoyBlockIndex();
        EXPECT_EQ(wall.GetObstacle(i)->IsShown(), !gap) << "block " << i;
        if (gap) {
            // A gap must not carry a spike, since nothing visible would hold it.
            EXPECT_FALSE(wall.GetObstacle(i)->HasSpike()) << "block " << i;
        }
    }
}

TEST(ObstacleContainerTest, CreateStacksThirteenBlocksAndStretchesTheScoreTrigger) {
    World w;
    ASSERT_EQ(w.wall->GetObstacleCount(), kBlocks);
    for (int i = 0; i < kBlocks; ++i) {
        const ZuTDObstacle* block = w.wall->GetObstacle(i);
        // Blocks are one unit apart but scaled to 0.85, which leaves a narrow slit between
        // neighbours.
        EXPECT_FLOAT_EQ(block->transform().localPosition().y, static_cast<float>(i));
        EXPECT_EQ(block->transform().localScale(), glm::vec3(0.85f));
        EXPECT_EQ(block->gameObject().layer(), ZuGameManager::LayerObstacle);
        EXPECT_FALSE(block->HasSpike());
    }
    const auto* score =
        w.wall->gameObject().Find("Score")->GetComponent<engine::CapsuleCollider2D>();
    ASSERT_NE(score, nullptr);
    // A height of 13 centred at 6.5 makes the trigger span 0 to 13, one unit for each block of the
    // wall.
    EXPECT_FLOAT_EQ(score->size.y, 13.0f);
    EXPECT_FLOAT_EQ(score->offset.y, 6.5f);
    EXPECT_EQ(score->gameObject().layer(), ZuGameManager::LayerScore);
    EXPECT_FALSE(w.wall->gameObject().activeSelf());
}

// With a show count of 0 the hole takes blocks 1 to 11, so only the bottom and top blocks stand.
// Showing the wall also raises the count to 1.
TEST(ObstacleContainerTest, FirstWallOfAGameHasTheWidestHoleAndNoSpikes) {
    World w;
    ShowAt(w, 0);
    EXPECT_EQ(w.wall->GetHollStartBlockIndex(), 1);
    EXPECT_EQ(w.wall->GetHollCount(), 11);
    EXPECT_TRUE(w.wall->GetObstacle(0)->IsShown());
    EXPECT_TRUE(w.wall->GetObstacle(12)->IsShown());
    for (int i = 0; i < kBlocks; ++i)
        EXPECT_FALSE(w.wall->GetObstacle(i)->HasSpike());
    ExpectBlocksMatchHole(*w.wall);
    EXPECT_EQ(w.wall->showCount, 1);
}

// Collects the hole sizes seen in 300 walls for each count. The rows sit at the edges of each
// range, such as 4 and 5 or 9 and 10.
TEST(ObstacleContainerTest, HoleSizesByShowCount) {
    struct {
        const char* name;
        int showCount;
        std::set<int> sizes;
    } kCases[] = {
        {"1", 1, {6, 7}},           {"4", 4, {6, 7}},      {"5", 5, {5, 6}},
        {"9", 9, {5, 6}},           {"10", 10, {4, 5, 6}}, {"14", 14, {4, 5, 6}},
        {"15", 15, {3, 4, 5}},      {"19", 19, {3, 4, 5}}, {"20", 20, {2, 3, 4, 5}},
        {"500", 500, {2, 3, 4, 5}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        World w(static_cast<uint64_t>(c.showCount) + 3);
        std::set<int> seen;
        for (int round = 0; round < 300; ++round) {
            ShowAt(w, c.showCount);
            const int start = w.wall->GetHollStartBlockIndex();
            const int count = w.wall->GetHollCount();
            seen.insert(count);
            ASSERT_GE(start, 1);
            // Together with the bound above, this keeps blocks 0 and 12 out of the hole: the last
            // open block is start + count - 1, at most 11.
            ASSERT_LE(start + count, 12);
            ExpectBlocksMatchHole(*w.wall);
            w.wall->Hide(false);
        }
        // The sets must be equal, so a size that does not belong fails as well as one that is
        // missing. The many rounds are there to let the rarer sizes turn up.
        EXPECT_EQ(seen, c.sizes);
    }
}

// Adding 1 to the largest int would overflow, which is undefined for a signed type, so the count
// has to stay where it is.
TEST(ObstacleContainerTest, ShowCountStopsAtTheLargestInt) {
    World w;
    ShowAt(w, 2147483647);
    EXPECT_EQ(w.wall->showCount, 2147483647);
}

// Spikes drawn on a wall cleared by an animated hide, per shown block.
double SpikeShare(World& w, int showCount, int rounds) {
    int spikes = 0, blocks = 0;
    for (int round = 0; round < rounds; ++round) {
        ShowAt(w, showCount);
        for (int i = 0; i < kBlocks; ++i) {
            // Gaps have no spikes, so counting them would pull the share down.
            if (!w.wall->GetObstacle(i)->IsShown())
                continue;
            ++blocks;
            spikes += w.wall->GetObstacle(i)->HasSpike() ? 1 : 0;
        }
        // Only the animated hide removes spikes; after a plain one they would pile up from wall to
        // wall and raise the share. The 0.32 s let the animation finish before the next wall is
        // shown.
        w.wall->Hide(true);
        w.Seconds(0.32);
    }
    // The bottom and top blocks stand in each wall, so the divisor is not zero as long as at least
    // one round is played.
    return static_cast<double>(spikes) / blocks;
}

// The rows fit half a percent per show count: 10 gives 5 %, 50 gives 25 %, and from 100 on it
// stays at 50 %. Shares are measured over 150 walls, so each row allows a band around its value;
// only the first row demands exactly none.
TEST(ObstacleContainerTest, SpikeChanceByShowCount) {
    struct {
        const char* name;
        int showCount;
        double low, high;
    } kCases[] = {
        {"none before the eleventh wall", 9, 0.0, 0.0},
        {"5 % on the eleventh", 10, 0.02, 0.09},
        {"25 % at 50", 50, 0.19, 0.31},
        {"50 % from 100 on", 100, 0.44, 0.56},
        {"capped", 1000, 0.44, 0.56},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        World w(11);
        const double share = SpikeShare(w, c.showCount, 150);
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
    }
}

// First finds a block with a spike, then checks that the spike outlives a plain hide, and last
// that the animated hide at the start of the result removes it.
TEST(ObstacleContainerTest, SpikesStayThroughAPlainHideAndGoWithAnAnimatedOne) {
    World w(5);
    int spiked = -1;
    for (int round = 0; round < 20 && spiked < 0; ++round) {
        // At 100 each standing block has the highest spike chance, so a spiked block is found
        // quickly; 20 tries are the limit.
        ShowAt(w, 100);
        for (int i = 0; i < kBlocks; ++i) {
            if (w.wall->GetObstacle(i)->HasSpike()) {
                spiked = i;
                break;
            }
        }
    }
    ASSERT_GE(spiked, 0);
    bool checked = false;
    for (int round = 0; round < 50 && !checked; ++round) {
        w.wall->Hide(false);
        ShowAt(w, 5);  // no new spikes at this count
        // Show draws a new hole, and the kept spike can be checked only if its block still stands.
        // The world's seed decides this, so a different seed can make the check below fail.
        const int start = w.wall->GetHollStartBlockIndex();
        if (spiked >= start && spiked < start + w.wall->GetHollCount())
            break;  // fell into the hole; the kept spike cannot be seen any more
        EXPECT_TRUE(w.wall->GetObstacle(spiked)->HasSpike());
        checked = true;
    }
    EXPECT_TRUE(checked);

    w.platform->StartResultBeginState();
    w.Seconds(0.32);
    EXPECT_FALSE(w.wall->gameObject().activeSelf());
    for (int i = 0; i < kBlocks; ++i) {
        const ZuTDObstacle* block = w.wall->GetObstacle(i);
        EXPECT_FALSE(block->IsShown());
        EXPECT_FALSE(block->HasSpike());
        // The hide shrinks the blocks, so their scale must be back at 0.85 for the next wall to
        // appear in full size.
        EXPECT_EQ(block->transform().localScale(), glm::vec3(0.85f));
    }
    EXPECT_FALSE(w.coins->GetCoinSmall()->gameObject().activeSelf());
}

// Below 31 no wall has a decoy. From 31 on there is one when the hole starts at block 4 or higher.
TEST(ObstacleContainerTest, DecoyGapRules) {
    struct {
        const char* name;
        int showCount;
        bool decoys;
    } kCases[] = {{"30: none", 30, false}, {"31", 31, true}, {"200", 200, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        World w(17);
        int withDecoy = 0;
        for (int round = 0; round < 300; ++round) {
            ShowAt(w, c.showCount);
            const int start = w.wall->GetHollStartBlockIndex();
            const int decoy = w.wall->GetDecoyBlockIndex();
            if (!c.decoys || start < 4) {
                EXPECT_EQ(decoy, -1);
            } else {
                ASSERT_GE(decoy, 1);
                // At least one solid block must separate the decoy from the hole. With a hole that
                // starts at 4, the decoy may be block 1 or 2 and block 3 stays shown.
                ASSERT_LE(decoy, start - 2);
                EXPECT_TRUE(w.wall->GetObstacle(start - 1)->IsShown());
                ++withDecoy;
            }
            ExpectBlocksMatchHole(*w.wall);
            w.wall->Hide(false);
        }
        // Makes sure that the decoy branch was really reached in the rows that expect decoys, and
        // not once in the row that does not.
        EXPECT_EQ(withDecoy > 0, c.decoys);
    }
}

TEST(ObstacleContainerTest, AnimatedHideShrinksTheBlocksThenHides) {
    World w;
    ShowAt(w, 3);
    w.wall->Hide(true);
    // The column is let go at once, while the blocks are still shrinking.
    EXPECT_EQ(w.wall->GetParentPlatformColumn(), nullptr);
    w.Seconds(0.14);
    const float mid = w.wall->GetObstacle(0)->transform().localScale().x;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 0.85f);
    // Half way through, the wall itself must stay active, since the shrinking is still to be seen;
    // at 0.34 s in total it is off.
    EXPECT_TRUE(w.wall->gameObject().activeSelf());
    w.Seconds(0.2);
    EXPECT_FALSE(w.wall->gameObject().activeSelf());
}

// The wall sits one unit above its column and grows from scale zero to full size within 1.02 s.
// The position is final from the start.
TEST(ObstacleContainerTest, WallGrowsIntoPlaceOnItsColumn) {
    World w;
    ShowAt(w, 0);
    EXPECT_EQ(w.wall->transform().localScale(), glm::vec3(0.0f));
    EXPECT_EQ(w.wall->transform().localPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
    w.Seconds(1.02);
    EXPECT_EQ(w.wall->transform().localScale(), glm::vec3(1.0f));
}

TEST(ObstacleContainerTest, TraceDescribesEachWall) {
    World w(23);
    w.CaptureTrace();
    ShowAt(w, 120);
    const auto walls = w.Events("wall");
    ASSERT_EQ(walls.size(), 1u);
    const auto& ev = walls[0];
    // The event carries the count the wall was built with, not the raised one that Show leaves
    // behind.
    EXPECT_EQ(ev["showCount"], 120);
    EXPECT_EQ(ev["recycle"], 0);
    EXPECT_EQ(ev["holeStart"], w.wall->GetHollStartBlockIndex());
    EXPECT_EQ(ev["holeCount"], w.wall->GetHollCount());
    std::vector<int> spikes;
    for (int i = 0; i < kBlocks; ++i) {
        // Collected from the bottom up, so the trace must list its spikes in rising order too.
        if (w.wall->GetObstacle(i)->HasSpike())
            spikes.push_back(i);
    }
    EXPECT_EQ(ev["spikes"].get<std::vector<int>>(), spikes);
    if (w.wall->GetDecoyBlockIndex() >= 0) {
        EXPECT_EQ(ev["decoy"], w.wall->GetDecoyBlockIndex());
    } else {
        // A missing decoy is written as null in the trace, although the getter reports it as -1.
        EXPECT_TRUE(ev["decoy"].is_null());
    }
}

// The answer follows the cube's present position: no hole before a wall is shown, none once the
// cube is one unit past it, and the same hole again when the cube is moved back.
TEST(ObstacleContainerTest, NextHoleIsReadableUntilTheCubeHasPassed) {
    World w;
    float x = 0, bottom = 0, top = 0;
    EXPECT_FALSE(w.wall->GetNextHole(x, bottom, top));
    w.platform->StartHomeBeginState();
    w.SetCubeX(0.0f);
    ZuTDPlatformColumn* col = w.platform->arrPlatformColumn[4];
    w.wall->Show(col);
    ASSERT_TRUE(w.wall->GetNextHole(x, bottom, top));
    EXPECT_FLOAT_EQ(x, col->GetPosX());
    // The wall stands one unit up, so a hole that starts at block 3 with 4 blocks gives bottom 4
    // and top 7. Both are heights of blocks, the lowest and the highest open one, hence the - 1 on
    // the next line.
    EXPECT_FLOAT_EQ(bottom, 1.0f + w.wall->GetHollStartBlockIndex());
    EXPECT_FLOAT_EQ(top, bottom + w.wall->GetHollCount() - 1);
    w.SetCubeX(x + 1.0f);
    EXPECT_FALSE(w.wall->GetNextHole(x, bottom, top));
    w.SetCubeX(x - 0.5f);
    EXPECT_TRUE(w.wall->GetNextHole(x, bottom, top));
    w.wall->Hide(false);
    EXPECT_FALSE(w.wall->GetNextHole(x, bottom, top));
}

TEST(ObstacleContainerTest, SpikesFaceOutwardSoTheirBacksCanBeCulled) {
    World w(3);
    const engine::Mesh& spike = w.wall->GetObstacle(0)->GetSpikeMesh();
    // A mesh without triangles would have no wrongly wound ones and pass the next check for
    // nothing.
    ASSERT_FALSE(spike.indices.empty());
    EXPECT_EQ(mesh_winding::WrongWayTriangles(spike), 0);
}

}  // namespace

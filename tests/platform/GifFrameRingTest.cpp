// The frame ring keeps exactly the newest frames, oldest first, in memory allocated once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gif/GifFrameRing.h"

namespace {
using platform::GifFrameRing;

// NextSlot lends the memory and only Commit makes the frame count. Every byte carries the tag, so
// Tags can read just the first one.
void Push(GifFrameRing& ring, uint8_t tag) {
    uint8_t* slot = ring.NextSlot();
    ASSERT_NE(slot, nullptr);
    for (size_t i = 0; i < ring.frameBytes(); ++i)
        slot[i] = tag;
    ring.Commit();
}

std::vector<int> Tags(const GifFrameRing& ring) {
    std::vector<int> out;
    for (int i = 0; i < ring.count(); ++i)
        out.push_back(ring.Frame(i)[0]);
    return out;
}

TEST(GifFrameRingTest, KeepsTheLastFramesInOrder) {
    const struct {
        const char* name;
        int pushed;
        std::vector<int> kept;
    } kCases[] = {
        {"empty", 0, {}},
        {"partly filled", 3, {1, 2, 3}},
        {"exactly full", 4, {1, 2, 3, 4}},
        {"one over", 5, {2, 3, 4, 5}},
        {"wrapped twice and more", 11, {8, 9, 10, 11}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        GifFrameRing ring;
        ring.Allocate(4, 3, 2);
        // Before any push the next slot is the start of the block, so this address and four frame
        // lengths bound the range checked below.
        const uint8_t* block = ring.NextSlot();
        for (int i = 1; i <= c.pushed; ++i)
            Push(ring, static_cast<uint8_t>(i));
        // With room for four, eleven pushes overwrite the seven oldest, and index 0 must then give
        // frame 8.
        EXPECT_EQ(Tags(ring), c.kept);
        EXPECT_EQ(ring.Frame(ring.count()), nullptr);
        EXPECT_EQ(ring.Frame(-1), nullptr);
        // Every frame lives in the block made by Allocate.
        for (int i = 0; i < ring.count(); ++i) {
            EXPECT_GE(ring.Frame(i), block);
            EXPECT_LT(ring.Frame(i), block + ring.frameBytes() * 4);
        }
    }
}

TEST(GifFrameRingTest, ClearAndSameShapeAllocationKeepTheMemory) {
    GifFrameRing ring;
    ring.Allocate(2, 4, 4);
    const uint8_t* block = ring.NextSlot();
    Push(ring, 7);
    ring.Clear();
    EXPECT_EQ(ring.count(), 0);
    ring.Allocate(2, 4, 4);
    // The same address shows that the block was kept and that writing starts again at its first
    // slot, although one frame had been pushed.
    EXPECT_EQ(ring.NextSlot(), block);
    Push(ring, 9);
    EXPECT_EQ(Tags(ring), std::vector<int>{9});
}

TEST(GifFrameRingTest, WithoutCapacityNothingIsKept) {
    GifFrameRing ring;
    EXPECT_EQ(ring.NextSlot(), nullptr);
    // With no memory behind it, Commit must do nothing rather than count a frame that Frame could
    // not return.
    ring.Commit();
    EXPECT_EQ(ring.count(), 0);
}

}  // namespace

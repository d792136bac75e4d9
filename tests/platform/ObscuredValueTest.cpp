/*
 * Exercises numbers that are held encoded under a key and checked when they are read. The tests
 * build a holder from a value, a key and a detector, read it back, search the holder's own bytes
 * for the plain value, and flip hidden bits to see that a read still returns the last value set
 * while the detector counts one report. The fixture owns the detector and its log, so counts add
 * up within a test and start from zero in the next.
 */
#include "platform/anticheat/ObscuredValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "support/LogCapture.h"

namespace platform {
namespace {

using test::LogCapture;

// Whether the plain bytes of `value` appear anywhere inside `holder`'s memory.
template <typename Holder, typename T>
bool MemoryContains(const Holder& holder, T value) {
    unsigned char bytes[sizeof holder];
    std::memcpy(bytes, &holder, sizeof holder);
    // The window moves one byte at a time, so a copy at an unaligned offset is found too: a 4-byte
    // value in a 16-byte holder is tried at offsets 0 to 12.
    for (size_t i = 0; i + sizeof value <= sizeof holder; ++i) {
        if (std::memcmp(bytes + i, &value, sizeof value) == 0) {
            return true;
        }
    }
    return false;
}

class ObscuredValueTest : public ::testing::Test {
  protected:
    ObscuredValueTest() { detector_.Start(); }
    LogCapture capture_;
    // Must stay below capture_: members are built in declaration order, and the detector takes the
    // log that capture_ holds.
    TamperDetector detector_{capture_.log};
};

TEST_F(ObscuredValueTest, ValuesComeBackAndAreNotInMemoryAsThemselves) {
    for (int32_t v : {0, 1, -1, 123456789, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(v);
        ObscuredInt o(v, 0x1234abcdu, &detector_);
        EXPECT_EQ(o.Get(), v);
        if (v != 0) {
            EXPECT_FALSE(MemoryContains(o, v));
        }
    }
    for (int64_t v :
         {int64_t{0}, int64_t{-5}, int64_t{1} << 40, std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(v);
        ObscuredLong o(v, 0x0badc0ffee15600dULL, &detector_);
        EXPECT_EQ(o.Get(), v);
        if (v != 0) {
            EXPECT_FALSE(MemoryContains(o, v));
        }
    }
    for (float v : {0.0f, -0.5f, 1e30f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(v);
        ObscuredFloat o(v, 0x77e1f00du, &detector_);
        EXPECT_EQ(o.Get(), v);
        if (v != 0.0f) {  // zero bits can match padding
            EXPECT_FALSE(MemoryContains(o, v));
        }
    }
    EXPECT_EQ(detector_.Count(TamperKind::ObscuredValue), 0);
}

TEST_F(ObscuredValueTest, ReadsAndWritesLikeAPlainNumber) {
    ObscuredInt coins = 10;
    coins = coins + 5;
    EXPECT_EQ(static_cast<int32_t>(coins), 15);
    ObscuredFloat speed;
    EXPECT_EQ(speed.Get(), 0.0f);
    speed.Set(2.5f);
    EXPECT_EQ(speed.Get(), 2.5f);
}

TEST_F(ObscuredValueTest, EditedMemoryIsDetectedAndLastTrustedValueKept) {
    struct {
        const char* name;
        uint32_t mask;
    } kCases[] = {{"one bit", 0x1u}, {"high bits", 0xff000000u}, {"every bit", 0xffffffffu}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ObscuredInt coins(40, 0x5eedu, &detector_);
        // Setting 41 over the initial 40 shows that the fallback is the latest value set, not the
        // one given at construction.
        coins.Set(41);
        // The detector is shared by the three cases, so each one measures the increase, not the
        // total.
        const int before = detector_.Count(TamperKind::ObscuredValue);
        coins.CorruptHiddenForTesting(c.mask);
        EXPECT_EQ(coins.Get(), 41);
        EXPECT_EQ(detector_.Count(TamperKind::ObscuredValue), before + 1);
        EXPECT_EQ(coins.Get(), 41);  // repaired: no second report
        EXPECT_EQ(detector_.Count(TamperKind::ObscuredValue), before + 1);
    }
    ObscuredLong best(1, 2, &detector_);
    best.CorruptHiddenForTesting(uint64_t{1} << 63);
    EXPECT_EQ(best.Get(), 1);
    ObscuredFloat f(1.5f, 3, nullptr);  // no detector: still safe
    f.CorruptHiddenForTesting(0x400000u);
    EXPECT_EQ(f.Get(), 1.5f);
}

TEST_F(ObscuredValueTest, NewKeyReencodesTheValue) {
    ObscuredInt a(77, 0x1111u, &detector_);
    ObscuredInt b(77, 0x1111u, &detector_);
    b.SetKey(0x2222u);
    EXPECT_EQ(b.Get(), 77);
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(detector_.Count(TamperKind::ObscuredValue), 0);
}

}  // namespace
}  // namespace platform

// The strict UTF-8 decoder: each sequence has one spelling, and nothing outside Unicode passes.
#include <gtest/gtest.h>

#include <string>

#include "engine/util/Utf8.h"

namespace {

// Tests the UTF-8 functions in two ways. A table of byte strings at the borders of what is valid
// goes through FirstInvalid, IsValid and CountCodePoints, whose answers must agree. A loop then
// encodes each code point with Append and reads it back with Decode, and a last test fixes what
// Decode reports for a broken sequence.
struct Utf8Case {
    const char* name;
    std::string bytes;
    // The offset where the bad sequence starts, not the byte that breaks it:
    // ThirdByteNotContinuation goes wrong at offset 2 but expects 0.
    size_t firstInvalid;  // Utf8::kNone when valid
    size_t codePoints;    // when valid
};

constexpr size_t kNone = engine::Utf8::kNone;

// Each literal becomes a std::string through its terminator, so a row with a zero byte inside
// would be cut short there. A hex escape also swallows any hex digits that follow it.
const Utf8Case kCases[] = {
    {"Empty", "", kNone, 0},
    {"Ascii", "Ada", kNone, 3},
    {"TwoByte", "B\xc3\xb6", kNone, 2},
    {"ThreeByte", "\xe2\x82\xac", kNone, 1},
    {"FourByte", "\xf0\x9f\x98\x80", kNone, 1},
    {"LastBeforeSurrogates", "\xed\x9f\xbf", kNone, 1},
    {"FirstAfterSurrogates", "\xee\x80\x80", kNone, 1},
    {"HighestCodePoint", "\xf4\x8f\xbf\xbf", kNone, 1},
    {"SmallestThreeByte", "\xe0\xa0\x80", kNone, 1},
    {"SmallestFourByte", "\xf0\x90\x80\x80", kNone, 1},
    {"OverlongNul", "a\xc0\x80", 1, 0},
    {"OverlongC1Lead", "\xc1\xbf", 0, 0},
    {"OverlongThreeByte", "\xe0\x9f\xbf", 0, 0},
    {"OverlongFourByte", "\xf0\x8f\xbf\xbf", 0, 0},
    {"HighSurrogate", "\xed\xa0\x80", 0, 0},
    {"LowSurrogate", "ab\xed\xbf\xbf", 2, 0},
    {"AboveMaximum", "\xf4\x90\x80\x80", 0, 0},
    {"LeadF5", "\xf5\x80\x80\x80", 0, 0},
    {"ByteFF", "\xff", 0, 0},
    {"StrayContinuation", "a\x80", 1, 0},
    {"TruncatedAtEnd", "ok\xe2\x82", 2, 0},
    {"ContinuationMissing", "\xc3(", 0, 0},
    {"ThirdByteNotContinuation", "\xe2\x82(", 0, 0},
};

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, ValidatesAndCounts) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(engine::Utf8::FirstInvalid(c.bytes), c.firstInvalid);
    EXPECT_EQ(engine::Utf8::IsValid(c.bytes), c.firstInvalid == kNone);
    // No row has 99 code points, so finding 99 afterwards shows that a failed count leaves the
    // output untouched.
    size_t n = 99;
    EXPECT_EQ(engine::Utf8::CountCodePoints(c.bytes, &n), c.firstInvalid == kNone);
    EXPECT_EQ(n, c.firstInvalid == kNone ? c.codePoints : 99u);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Test, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Utf8Case>& i) { return i.param.name; });

TEST(Utf8DecodeTest, EncodingAndDecodingAgreeOnEveryScalarValue) {
    std::string s;
    for (char32_t cp = 0; cp <= 0x10ffff; ++cp) {
        // Append adds to the end, so without this Decode at offset 0 would keep reading the first
        // value.
        s.clear();
        const bool scalar = cp < 0xd800 || cp > 0xdfff;
        // A fatal check stops at the first bad value; otherwise one mistake could be reported over
        // a million times.
        ASSERT_EQ(engine::Utf8::Append(cp, &s), scalar) << std::hex << static_cast<uint32_t>(cp);
        if (!scalar)
            continue;
        const auto d = engine::Utf8::Decode(s, 0);
        ASSERT_TRUE(d.valid) << std::hex << static_cast<uint32_t>(cp);
        ASSERT_EQ(static_cast<uint32_t>(d.codePoint), static_cast<uint32_t>(cp));
        ASSERT_EQ(d.length, s.size());
    }
    // The first value past the range, which the loop does not reach.
    EXPECT_FALSE(engine::Utf8::Append(0x110000, &s));
}

TEST(Utf8DecodeTest, AMalformedSequenceReportsItsBadPrefix) {
    // The bytes up to the one that broke the sequence, so a reader can resume after them.
    const std::string s = "\xe2\x82(";
    const auto d = engine::Utf8::Decode(s, 0);
    EXPECT_FALSE(d.valid);
    // One replacement character stands for the two bad bytes; length 2 leaves the "(" at offset 2
    // to be decoded by itself.
    EXPECT_EQ(static_cast<uint32_t>(d.codePoint), 0xfffdu);
    EXPECT_EQ(d.length, 2u);
}

}  // namespace

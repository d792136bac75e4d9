// Date-time text and arithmetic, and the seeded generator's two forms.
#include <gtest/gtest.h>

#include <set>

#include "engine/time/DateTime.h"
#include "engine/util/Random.h"

namespace {
using engine::DateTime;

TEST(DateTimeTest, ParsesAndPrintsIso) {
    const struct {
        const char* text;
        const char* printed;
    } kCases[] = {
        {"2026-12-23T04:29:50", "2026-12-23T04:29:50"},
        {"2024-02-29T23:59:59.5", "2024-02-29T23:59:59.500000"},
        {"1969-12-31T23:00:00", "1969-12-31T23:00:00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto d = DateTime::Parse(c.text);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ToIso(), c.printed);
    }
    for (const char* bad : {"2026-13-01T00:00:00", "2026-01-01", "2026-01-01T00:00:00Z", "x"}) {
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
    }
}

TEST(DateTimeTest, SecondsAcrossAYearEnd) {
    const DateTime a = *DateTime::Parse("2026-12-31T20:00:00");
    const DateTime b = a.AddSeconds(14400);
    EXPECT_EQ(b.ToIso(), "2027-01-01T00:00:00");
    EXPECT_DOUBLE_EQ(b.SecondsSince(a), 14400.0);
}

TEST(RandomTest, SameSeedSameSequence) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, IntegerRangeExcludesTheTop) {
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(21, 24);
        ASSERT_GE(v, 21);
        ASSERT_LT(v, 24);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower end";
}

TEST(RandomTest, FloatRangeStaysInsideBothEnds) {
    engine::Random r(9);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Range(3.0f, 20.0f);
        ASSERT_GE(v, 3.0f);
        ASSERT_LE(v, 20.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 3.01f);
    EXPECT_GT(hi, 19.99f);
}

}  // namespace

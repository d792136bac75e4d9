// Date-time text and arithmetic, and the seeded generator's two forms.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/time/DateTime.h"
#include "engine/util/Random.h"

namespace {
using engine::DateTime;

// The dates cover leap days, including 2000, which is one because it divides by 400, a time before
// 1970, and both ends of the year range. Text without a fraction must read the same through Parse
// and ParseStored.
TEST(DateTimeTest, ParsesAndPrintsIso) {
    const struct {
        const char* text;
        const char* printed;
    } kCases[] = {
        {"2026-12-23T04:29:50", "2026-12-23T04:29:50"},
        {"2024-02-29T23:59:59", "2024-02-29T23:59:59"},
        {"2000-02-29T00:00:00", "2000-02-29T00:00:00"},
        {"1969-12-31T23:00:00", "1969-12-31T23:00:00"},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
        {"9999-12-31T23:59:59", "9999-12-31T23:59:59"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string why;
        auto d = DateTime::Parse(c.text, &why);
        // Stops here on failure, because d is dereferenced next.
        ASSERT_TRUE(d) << why;
        EXPECT_EQ(d->ToIso(), c.printed);
        EXPECT_EQ(DateTime::ParseStored(c.text), d);
    }
}

// Only the exact form naming a time on the calendar; the reason names the text and the fault.
TEST(DateTimeTest, RefusesAnythingElseSayingWhy) {
    // Each text has one fault, from the overall shape through year, month, day and time to
    // leftover text. Signs such as "+1" or "-1" fill the right number of characters and are still
    // refused, so every position must hold a digit. Fields have a fixed width: in "00:00:000" the
    // seconds are "00" and the third zero is what follows them.
    const struct {
        const char* text;
        const char* why;
    } kCases[] = {
        {"", "expected YYYY-MM-DDTHH:MM:SS"},
        {"x", "expected YYYY-MM-DDTHH:MM:SS"},
        {"2026-01-01", "expected YYYY-MM-DDTHH:MM:SS"},
        {"2026-01-01T00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"2026-1-01T00:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"2026-01-01 00:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {" 2026-01-01T00:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"+026-01-01T00:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"2026-+1-01T00:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"2026-01-01T-1:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"2026-01-01t00:00:00", "expected YYYY-MM-DDTHH:MM:SS"},
        {"0000-01-01T00:00:00", "year 0000 is not 0001-9999"},
        {"2026-00-01T00:00:00", "month 00 is not 01-12"},
        {"2026-13-01T00:00:00", "month 13 is not 01-12"},
        {"2026-01-00T00:00:00", "2026-01 has no day 00"},
        {"2026-01-32T00:00:00", "2026-01 has no day 32"},
        {"2026-02-29T00:00:00", "2026-02 has no day 29"},
        {"1900-02-29T00:00:00", "1900-02 has no day 29"},
        {"2026-04-31T00:00:00", "2026-04 has no day 31"},
        {"2026-01-01T24:00:00", "hour 24 is not 00-23"},
        {"2026-01-01T00:60:00", "minute 60 is not 00-59"},
        {"2026-01-01T23:59:60", "second 60 is not 00-59"},
        {"2026-01-01T00:00:00Z", "\"Z\" after the seconds"},
        {"2026-01-01T00:00:00 ", "\" \" after the seconds"},
        {"2026-01-01T00:00:00+01:00", "\"+01:00\" after the seconds"},
        {"2026-01-01T00:00:00.5", "\".5\" after the seconds"},
        {"2026-01-01T00:00:000", "\"0\" after the seconds"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(DateTime::Parse(c.text, &why));
        // The full message is the quoted input, a fixed phrase and the reason, so even the empty
        // text shows up as a pair of quotes.
        EXPECT_EQ(why, std::string("\"") + c.text + "\" is not a date and time: " + c.why);
        EXPECT_FALSE(DateTime::Parse(c.text)) << "the same without a reason asked for";
    }
}

// Times the game wrote itself come back with their fraction; the rest is held as strictly.
TEST(DateTimeTest, StoredTimesKeepTheirFraction) {
    // A fraction prints as six digits, and is left out when there is none. Extra digits are cut,
    // not rounded: .1234567 gives .123456, where rounding would give .123457. A point needs at
    // least one digit after it, and nothing may follow the digits.
    const struct {
        const char* text;
        const char* printed;  // nullptr: refused
    } kCases[] = {
        {"2024-02-29T23:59:59.5", "2024-02-29T23:59:59.500000"},
        {"2026-03-01T10:00:00.000001", "2026-03-01T10:00:00.000001"},
        {"2026-03-01T10:00:00.1234567", "2026-03-01T10:00:00.123456"},
        {"2026-03-01T10:00:00", "2026-03-01T10:00:00"},
        {"2026-03-01T10:00:00.", nullptr},
        {"2026-03-01T10:00:00.5Z", nullptr},
        {"2026-03-01T10:00:00,5", nullptr},
        {"2026-02-30T10:00:00.5", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const auto d = DateTime::ParseStored(c.text);
        ASSERT_EQ(d.has_value(), c.printed != nullptr);
        if (d) {
            EXPECT_EQ(d->ToIso(), c.printed);
        }
    }
    const DateTime written = DateTime::FromCivil(2026, 3, 1, 10, 0, 0, 250);
    // Whatever ToIso writes, ParseStored must read back as an equal time.
    EXPECT_EQ(DateTime::ParseStored(written.ToIso()), written);
}

TEST(DateTimeTest, SecondsAcrossAYearEnd) {
    const DateTime a = *DateTime::Parse("2026-12-31T20:00:00");
    // 14400 s is four hours, so 20:00 on the last of December reaches midnight exactly and the
    // day, month and year all carry.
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
        // Two seeds may agree on a single draw, so one difference anywhere in the hundred is
        // enough.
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
    // Only 21, 22 and 23 are possible. In 2000 draws each should turn up, and the fixed seed makes
    // the outcome the same on every run.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower end";
}

// Float arguments select the other form of Range, where the top is allowed as well, hence
// ASSERT_LE.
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
    // The range is 17 wide, so of 20000 even draws about 12 fall within 0.01 of each end. This
    // shows that the draws reach the whole range and do not just stay inside it.
    EXPECT_LT(lo, 3.01f);
    EXPECT_GT(hi, 19.99f);
}

}  // namespace

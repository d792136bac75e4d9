// Number text with separators and the cubic Bezier point.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/ZuGlobalFunctions.h"

namespace {

// Groups are counted from the right, so 12345678 splits as 12,345,678, and zeros inside a group
// are kept: 1005 gives 1,005. Negative input is expected without any separator, so -5000 stays
// "-5000".
TEST(NumberTextTest, GroupsByThree) {
    const struct {
        int64_t num;
        const char* text;
    } kCases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1005, "1,005"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {12345678, "12,345,678"},
        {-5000, "-5000"},
        {1234567890, "1,234,567,890"},
        {INT32_MAX, "2,147,483,647"},
        {1234567890123LL, "1,234,567,890,123"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(ZuGlobalFunctions::GetModifiedNumberText(c.num), c.text);
        // Values in the int range are passed a second time as int, and both argument types must
        // give the same text. Larger rows skip this because the cast would change their value.
        if (c.num <= INT32_MAX && c.num >= INT32_MIN) {
            EXPECT_EQ(ZuGlobalFunctions::GetModifiedNumberText(static_cast<int>(c.num)), c.text);
        }
    }
}

TEST(NumberTextTest, GroupsWithTheLanguagesSeparator) {
    const struct {
        int64_t num;
        char separator;
        const char* text;
    } kCases[] = {
        {999, '.', "999"},           {1000, '.', "1.000"},
        {999999, '.', "999.999"},    {INT64_MAX, '.', "9.223.372.036.854.775.807"},
        {1234567, ',', "1,234,567"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(ZuGlobalFunctions::GetModifiedNumberText(c.num, c.separator), c.text);
    }
}

TEST(BezierTest, EndsAndTangent) {
    const glm::vec3 p0(0, 0, 0), p1(1, 2, 0), p3(4, 0, 0);
    auto at = [&](float t) {
        return ZuGlobalFunctions::CalculateCubicBezierPoint(t, p0, p1, p3, p3);
    };
    EXPECT_EQ(at(0.0f), p0);
    EXPECT_EQ(at(1.0f), p3);
    // With p2 = p3 the curve arrives along the line from p1 toward p3.
    const glm::vec3 nearEnd = at(0.999f);
    // p2 equals p3, so p3 - B(t) is (1-t)^3 (p3-p0) + 3(1-t)^2 t (p3-p1). At t = 0.999 the first
    // weight is about 1/3000 of the second, which leaves almost pure p3 - p1.
    const glm::vec3 dir = glm::normalize(p3 - nearEnd);
    const glm::vec3 want = glm::normalize(p3 - p1);
    EXPECT_NEAR(glm::dot(dir, want), 1.0f, 1e-3f);
    // t is not clamped.
    EXPECT_NE(at(1.5f), p3);
}

}  // namespace

/*
 * Checks the easing curves by sampling EaseValue over progress from 0 to 1. The rules every listed
 * curve must keep, such as exact ends and names that convert both ways, run in loops over one
 * shared table. Overshoot is judged from the lowest and highest values of a fine scan. Shake is
 * the exception throughout: it returns to 0 at the end where the others reach 1, so the loops
 * choose its end value separately.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// The loops below cover just the curves in this table; a new one has to be added here to be
// checked.
constexpr Ease kAll[] = {Ease::Linear,  Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad,
                         Ease::InCubic, Ease::OutCubic, Ease::InCirc,    Ease::OutCirc,
                         Ease::InBack,  Ease::OutBack,  Ease::InOutBack, Ease::OutElastic,
                         Ease::Shake};

// Scans 1001 evenly spaced points, so the true extreme may lie slightly beyond the result; tests
// allow for that with a tolerance. Max works the same way.
float Min(Ease e) {
    float m = 1e9f;
    for (int i = 0; i <= 1000; ++i)
        m = std::fmin(m, EaseValue(e, i / 1000.0f));
    return m;
}

float Max(Ease e) {
    float m = -1e9f;
    for (int i = 0; i <= 1000; ++i)
        m = std::fmax(m, EaseValue(e, i / 1000.0f));
    return m;
}

TEST(EasingTest, EndsAreExact) {
    for (Ease e : kAll) {
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), e == Ease::Shake ? 0.0f : 1.0f);
        // Outside [0, 1] the ends hold.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), e == Ease::Shake ? 0.0f : 1.0f);
    }
}

TEST(EasingTest, CurvesAreContinuousNearTheEnds) {
    for (Ease e : kAll) {
        SCOPED_TRACE(std::string(EaseName(e)));
        // The margin has to admit steep ends: InCirc at 1 - 1e-6 is still about 0.0014 short of 1.
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 1e-2f);
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-6f), e == Ease::Shake ? 0.0f : 1.0f, 1e-2f);
    }
}

TEST(EasingTest, KnownPoints) {
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.5f), 0.5f);
    // In the first half the curve is 2t^2, so 0.25 gives 0.125. The Out curves mirror the In ones:
    // OutCubic at 0.5 is 1 - 0.125.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_NEAR(EaseValue(Ease::InCirc, 0.5f), 1.0f - std::sqrt(0.75f), 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::OutCirc, 0.5f), std::sqrt(0.75f), 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutBack, 0.5f), 0.5f, 1e-6f);
}

TEST(EasingTest, BackAndElasticLeaveTheRange) {
    EXPECT_LT(Min(Ease::InBack), -0.05f);
    EXPECT_GT(Max(Ease::OutBack), 1.05f);
    EXPECT_LT(Min(Ease::InOutBack), -0.05f);
    EXPECT_GT(Max(Ease::InOutBack), 1.05f);
    EXPECT_GT(Max(Ease::OutElastic), 1.2f);
    // The overshoot of the Back curves is the classic 10 percent.
    EXPECT_NEAR(Max(Ease::OutBack), 1.1f, 0.01f);
    EXPECT_NEAR(Min(Ease::InBack), -0.1f, 0.01f);
}

TEST(EasingTest, ShakeOscillatesAroundZeroWithPeakOne) {
    EXPECT_NEAR(Max(Ease::Shake), 1.0f, 1e-3f);
    EXPECT_LT(Min(Ease::Shake), -0.5f);
    int signChanges = 0;
    // Starts just after 0, where the value is 0 and has no sign to compare.
    float prev = EaseValue(Ease::Shake, 0.01f);
    for (int i = 2; i < 100; ++i) {
        const float v = EaseValue(Ease::Shake, i / 100.0f);
        if ((v < 0.0f) != (prev < 0.0f))
            ++signChanges;
        prev = v;
    }
    EXPECT_GE(signChanges, 3);
}

TEST(EasingTest, NamesRoundTrip) {
    for (Ease e : kAll) {
        SCOPED_TRACE(std::string(EaseName(e)));
        ASSERT_TRUE(EaseFromName(EaseName(e)).has_value());
        EXPECT_EQ(*EaseFromName(EaseName(e)), e);
    }
    EXPECT_EQ(EaseFromName("easeOutElastic"), Ease::OutElastic);
    EXPECT_EQ(EaseFromName("linear"), Ease::Linear);
    EXPECT_EQ(EaseFromName("easeShake"), Ease::Shake);
    // Names are case-sensitive, and a well-formed name without a curve gives no value.
    EXPECT_FALSE(EaseFromName("EaseOutBack").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
    EXPECT_FALSE(EaseFromName("easeInElastic").has_value());
}

}  // namespace
}  // namespace engine

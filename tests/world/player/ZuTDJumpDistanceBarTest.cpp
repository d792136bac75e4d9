// The jump arc: 15 points from start to end, straight or bowed by the curve strength.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "world/player/ZuTDJumpDistanceBar.h"

namespace {

// Builds a bare engine with one object that holds a line renderer and the jump bar, then checks
// the arc the bar computes. The bar is never handed the line, yet its points, colours and texture
// must turn up there, so the tests read the two side by side. Points 0 and 14 are the ends, and
// the rest are measured against the chord between them. Create() has to run before the other
// calls, and the engine owns both components behind the raw pointers.
class JumpDistanceBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject& o = e.CreateObject("Jump Distance Bar");
        line = &o.AddComponent<engine::LineRenderer>();
        bar = &o.AddComponent<ZuTDJumpDistanceBar>();
        bar->Create();
    }
    // Signed distance of a point from the chord, positive on the upper side.
    float Offset(int i) const {
        const glm::vec3 s = bar->point(0);
        const glm::vec3 chord = bar->point(14) - s;
        const glm::vec3 d = bar->point(i) - s;
        // The 2D cross product divided by the chord's length gives the distance. Start and end
        // must differ, or this divides by zero.
        return (chord.x * d.y - chord.y * d.x) / glm::length(chord);
    }
    float MaxOffset() const {
        float m = 0.0f;
        for (int i = 1; i < 14; ++i) {
            // Compares sizes but keeps the sign, so a downward bow comes back negative. The ends
            // lie on the chord and are skipped.
            if (std::abs(Offset(i)) > std::abs(m))
                m = Offset(i);
        }
        return m;
    }

    engine::Engine e;
    engine::LineRenderer* line = nullptr;
    ZuTDJumpDistanceBar* bar = nullptr;
};

TEST_F(JumpDistanceBarTest, CreatesFifteenHiddenPoints) {
    EXPECT_EQ(line->positionCount(), 15);
    EXPECT_FLOAT_EQ(line->startColor.a, 0.0f);
    EXPECT_FLOAT_EQ(line->endColor.a, 0.0f);
    EXPECT_EQ(bar->point(0), glm::vec3(0.0f, 0.5f, -0.6f));
    EXPECT_EQ(bar->point(14), glm::vec3(0.0f, 0.1f, -0.6f));
}

TEST_F(JumpDistanceBarTest, CurveStrengthBowsTheArc) {
    struct {
        const char* name;
        float curveStrength;
        int sign;
    } kCases[] = {
        {"straight at zero", 0.0f, 0},
        {"upward when positive", 2.0f, 1},
        {"downward when negative", -1.0f, -1},
    };
    // Both ends share one depth, so the chord's length is purely its x and y length, which
    // Offset() relies on.
    const glm::vec3 start(1.0f, 3.0f, -0.6f);
    const glm::vec3 end(7.0f, 0.1f, -0.6f);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        bar->SetStartEndPos(start, end, c.curveStrength);
        EXPECT_EQ(bar->point(0), start);
        EXPECT_EQ(bar->point(14), end);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(line->GetPosition(i), bar->point(i)) << i;
        // 4/9 is the peak of 3t(1-t)^2, reached at t = 1/3. Strength 2 should bow about 0.889; the
        // 2% slack allows for 15 samples that may miss the exact peak.
        const float m = MaxOffset();
        if (c.sign == 0) {
            EXPECT_NEAR(m, 0.0f, 1e-5f);
        } else {
            EXPECT_GT(m * static_cast<float>(c.sign), 0.0f);
            // The control point sits curveStrength off the start; a Bezier bows 4/9 of it.
            EXPECT_NEAR(m, c.curveStrength * 4.0f / 9.0f, 0.02f * std::abs(c.curveStrength));
        }
    }
}

TEST_F(JumpDistanceBarTest, PointsCrowdNearTheStart) {
    bar->SetStartEndPos({0.0f, 0.5f, -0.6f}, {12.0f, 0.1f, -0.6f}, 0.0f);
    const float first = glm::length(bar->point(1) - bar->point(0));
    const float last = glm::length(bar->point(14) - bar->point(13));
    // Even spacing would make each step about 0.86 of the 12 units; here the last step must be
    // over ten times the first.
    EXPECT_LT(first * 10.0f, last);
}

TEST_F(JumpDistanceBarTest, EqualStartAndEndCollapseTheArc) {
    const glm::vec3 p(2.0f, 1.0f, -0.6f);
    bar->SetStartEndPos(p, p, 5.0f);
    // Measured from p directly, because Offset() has no chord to divide by here.
    for (int i = 0; i < 15; ++i)
        EXPECT_NEAR(glm::length(bar->point(i) - p), 0.0f, 1e-5f) << i;
}

TEST_F(JumpDistanceBarTest, SetStartEndByCoordinates) {
    struct {
        const char* name;
        float startX, startY, endX, distance;
        glm::vec3 end;
    } kCases[] = {
        {"parked off screen", -100.0f, 0.5f, -100.0f, 0.0f, {-100.0f, 0.1f, -0.6f}},
        {"end pushed to the distance", 0.0f, 0.1f, 2.0f, 5.0f, {5.0f, 0.1f, -0.6f}},
        {"no distance keeps the end", 1.0f, 2.0f, 4.0f, 0.0f, {4.0f, 0.1f, -0.6f}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        bar->SetStartEnd(c.startX, c.startY, c.endX, c.distance, 0.0f);
        EXPECT_EQ(bar->point(0), glm::vec3(c.startX, c.startY, -0.6f));
        EXPECT_NEAR(glm::length(bar->point(14) - c.end), 0.0f, 1e-5f);
    }
    // The last case moved the arc, so it is parked again to check the points between the ends too.
    bar->SetStartEnd(-100.0f, 0.5f, -100.0f, 0.0f, 0.0f);
    for (int i = 0; i < 15; ++i)
        EXPECT_FLOAT_EQ(bar->point(i).x, -100.0f) << i;
}

TEST_F(JumpDistanceBarTest, AlphaAndTexture) {
    bar->SetAlphaPercent(0.4f);
    EXPECT_FLOAT_EQ(line->startColor.a, 0.4f);
    EXPECT_FLOAT_EQ(line->endColor.a, 0.4f);
    EXPECT_FLOAT_EQ(line->startColor.r, 1.0f);
    // Compared by address below: the material must return this very object.
    engine::Texture pole{"Textures/Character/Pole/00", 0, 0};
    bar->SetTexture(&pole);
    ASSERT_NE(line->sharedMaterial, nullptr);
    EXPECT_EQ(line->sharedMaterial->GetTexture("_MainTex"), &pole);
}

}  // namespace

// Screen parts on their own: the splash's frame-rate measurement, the bottom menu's one fade
// and the focus glow's ranges.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/ZuUIBtmMenuContainer.h"
#include "ui/ZuUIFocusEffectBg.h"
#include "ui/ZuUISplashPanel.h"

namespace {

// Builds a bare engine for each check, hangs one component on a fresh object and moves time by
// hand, so nothing animates between ticks and values can be compared exactly. RunFor does the
// ticking, and its 1e-9 margin absorbs the rounding of the summed steps. Asked for 0.15 s in steps
// of 0.05 it makes three ticks, whether the sum lands a hair above or below 0.15.
void RunFor(engine::Engine& e, double seconds, double dt) {
    for (double t = 0.0; t < seconds - 1e-9; t += dt)
        e.Tick(dt);
}

TEST(SplashTest, AveragesTheFramesOfHalfASecondAfterTwoUnmeasuredOnes) {
    const struct {
        const char* name;
        double dt;
        float fps;
    } kCases[] = {{"30 frames in the window", 1.0 / 60.0, 60.0f}, {"slow device", 0.05, 20.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        ZuUISplashPanel& splash = e.CreateObject("Splash").AddComponent<ZuUISplashPanel>();
        RunFor(e, 0.7, c.dt);
        // Half a second holds 30 frames at 1/60 s but only 10 at 0.05 s. The 5% margin lets one
        // frame of 30 slip (3.3%), but not one of 10, which would read 18 or 22.
        EXPECT_NEAR(splash.avgFPS, c.fps, c.fps * 0.05f);
    }
}

TEST(BottomMenuTest, ShowTwiceRunsOneFadeAndHideTwiceOne) {
    engine::Engine e;
    engine::GameObject& o = e.CreateObject("Bottom Menu");
    engine::CanvasGroup& group = o.AddComponent<engine::CanvasGroup>();
    ZuUIBtmMenuContainer& menu = o.AddComponent<ZuUIBtmMenuContainer>();
    menu.Create();
    menu.Show();
    RunFor(e, 0.15, 0.05);
    const float halfway = group.alpha;
    menu.Show();  // the home panel's own call at the same state
    // No tick lies between the two reads, so a difference could only come from the second Show
    // itself.
    EXPECT_EQ(group.alpha, halfway);
    RunFor(e, 0.2, 0.05);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    menu.Hide();
    RunFor(e, 0.15, 0.05);
    menu.Hide();
    RunFor(e, 0.2, 0.05);
    EXPECT_FALSE(menu.isShown());
    EXPECT_FALSE(o.activeSelf());
}

TEST(FocusEffectBgTest, RaysPulseAndGlowBreatheWithinTheirRanges) {
    engine::Engine e;
    engine::GameObject& o = e.CreateObject("Focus");
    engine::GameObject& rot = e.CreateObject("Rotate", &o);
    engine::Image& rays = rot.AddComponent<engine::Image>();
    rays.color = {1.0f, 0.5f, 0.25f, 1.0f};
    engine::GameObject& scale = e.CreateObject("Scale", &o);
    ZuUIFocusEffectBg& glow = o.AddComponent<ZuUIFocusEffectBg>();
    glow.Show();
    // The start values lie outside both ranges, so the first sample replaces them.
    float minA = 2, maxA = -1, minS = 2, maxS = -1;
    for (int i = 0; i < 200; ++i) {
        e.Tick(0.05);
        minA = std::min(minA, rays.color.a);
        maxA = std::max(maxA, rays.color.a);
        minS = std::min(minS, scale.transform().localScale().x);
        maxS = std::max(maxS, scale.transform().localScale().x);
        ASSERT_EQ(rays.color.r, 1.0f) << "only the alpha is animated";
    }
    EXPECT_GE(minA, 0.25f - 1e-4f);
    EXPECT_LE(maxA, 1.0f + 1e-4f);
    // Ten seconds of samples must also come near the ends; a motionless glow would pass the range
    // bounds alone.
    EXPECT_LT(minA, 0.3f);
    EXPECT_GE(minS, 0.7f - 1e-4f);
    EXPECT_LE(maxS, 1.3f + 1e-4f);
    EXPECT_GT(maxS, 1.25f);
    glow.Hide();
    EXPECT_FALSE(o.activeSelf());
    const float stopped = scale.transform().localScale().x;
    e.Tick(0.5);
    EXPECT_EQ(scale.transform().localScale().x, stopped);
}

}  // namespace

// The frame loop's clocks and its physics steps.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

// Headless time comes from the target rate, not from a real clock: 50 frames of 1/50 s make one
// second. A new rate applies from the next tick, 1/20 = 0.05 s.
TEST(FrameLoopTest, HeadlessFrameIsExactlyOneOverTheTargetRate) {
    engine::Engine e;
    e.time().targetFrameRate = 50;
    for (int i = 0; i < 50; ++i)
        e.TickHeadless();
    EXPECT_NEAR(e.time().unscaledTime, 1.0, 1e-9);
    EXPECT_EQ(e.time().frameCount, 50);
    e.time().targetFrameRate = 20;
    e.TickHeadless();
    EXPECT_DOUBLE_EQ(e.time().unscaledDeltaTime, 0.05);
}

TEST(FrameLoopTest, TimeScaleZeroStopsGameTimeNotRealTime) {
    engine::Engine e;
    e.TickHeadless();
    // After one unscaled frame both clocks agree, so this value also serves as the mark real time
    // must pass.
    const double game = e.time().time;
    e.time().timeScale = 0.0;
    for (int i = 0; i < 10; ++i)
        e.TickHeadless();
    EXPECT_DOUBLE_EQ(e.time().time, game);
    EXPECT_GT(e.time().unscaledTime, game);
    EXPECT_DOUBLE_EQ(e.time().deltaTime, 0.0);
}

TEST(FrameLoopTest, PhysicsStepsAtTheFixedStep) {
    struct Counter : engine::PhysicsStepper {
        int steps = 0;
        void Step(double) override { ++steps; }
    } counter;
    // Frame time adds up until a whole step is due: 50 frames of 0.02 s hold 20 steps of 0.05 s,
    // while 49 frames reach 0.98 s and give no 1 s step.
    const struct {
        const char* name;
        double step;
        int frames;
        int expected;
    } kCases[] = {
        {"0.05 s at 50 fps steps every 2.5 frames", 0.05, 50, 20},
        {"1 s step at 50 fps", 1.0, 100, 2},
        {"1 s step, just short", 1.0, 49, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        // The counter is shared by the cases and outlives each engine that points to it.
        counter.steps = 0;
        e.SetPhysics(&counter);
        e.time().fixedDeltaTime = c.step;
        for (int i = 0; i < c.frames; ++i)
            e.TickHeadless();
        EXPECT_EQ(counter.steps, c.expected);
    }
}

TEST(FrameLoopTest, DeviceClockMovesWithRealTime) {
    engine::Engine e;
    const auto start = e.clock().Now();
    e.time().timeScale = 0.0;
    for (int i = 0; i < 50; ++i)
        e.TickHeadless();
    // Fifty frames are one second even with game time stopped.
    EXPECT_NEAR(e.clock().Now().SecondsSince(start), 1.0, 1e-6);
}

}  // namespace

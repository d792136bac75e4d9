// The windowed loop's pacing: frames made in uneven times are still shown on a steady beat, a
// late frame is made up, and each frame starts no earlier than the recent frames need.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/time/FramePacer.h"

namespace {

using engine::FramePacer;

// A loop on a made-up clock: each frame sleeps until its start, works for work(i) seconds,
// sleeps until its time and is shown.
struct Shown {
    std::vector<double> start, present;
};

template <typename Work, typename Period>
Shown RunLoop(int frames, Work work, Period period) {
    FramePacer pacer;
    Shown out;
    double t = 0.0, next = 0.0;
    for (int i = 0; i < frames; ++i) {
        t = std::max(t, next);
        out.start.push_back(t);
        pacer.Started(t);
        t += work(i);
        t = std::max(t, pacer.Ready(t));
        out.present.push_back(t);
        next = pacer.Next(t, period(i));
    }
    return out;
}

double Interval(const Shown& s, int i) {
    return s.present[static_cast<size_t>(i)] - s.present[static_cast<size_t>(i - 1)];
}

struct SteadyCase {
    std::string name;
    std::vector<double> work;  // repeated
    double interval;           // every frame's after the first ones
};

class FramePacerSteadyTest : public testing::TestWithParam<SteadyCase> {};

TEST_P(FramePacerSteadyTest, FramesAreShownAtEvenIntervals) {
    const SteadyCase& c = GetParam();
    const Shown s = RunLoop(
        200, [&](int i) { return c.work[static_cast<size_t>(i) % c.work.size()]; },
        [](int) { return 0.02; });
    for (int i = 40; i < 200; ++i)
        ASSERT_NEAR(Interval(s, i), c.interval, 1e-9) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Work, FramePacerSteadyTest,
    testing::Values(SteadyCase{"Light", {0.004}, 0.02},
                    // Made in 6 or 16 ms: shown the moment each is done, they would come 10 ms
                    // early or late by turns.
                    SteadyCase{"Uneven", {0.006, 0.016, 0.006, 0.009, 0.016}, 0.02},
                    SteadyCase{"AlmostAPeriod", {0.0195}, 0.02},
                    SteadyCase{"OverAPeriod", {0.025}, 0.025}),
    [](const testing::TestParamInfo<SteadyCase>& info) { return info.param.name; });

TEST(FramePacerTest, AFrameStartsOnlyAsEarlyAsTheSlowestRecentFrameNeeds) {
    // Light frames with a slow one now and then: every frame starts that slow one's time
    // (plus the margin) before it is shown, so the slow ones too are on time.
    auto work = [](int i) { return i % 25 == 0 ? 0.012 : 0.003; };
    const Shown s = RunLoop(200, work, [](int) { return 0.02; });
    const double lead = 0.012 * (1.0 + FramePacer::kMarginShare) + FramePacer::kMargin;
    for (int i = 60; i < 200; ++i) {
        EXPECT_NEAR(Interval(s, i), 0.02, 1e-9) << "frame " << i;
        EXPECT_NEAR(s.present[static_cast<size_t>(i)] - s.start[static_cast<size_t>(i)], lead, 1e-9)
            << "frame " << i;
    }
}

TEST(FramePacerTest, TheLeadForgetsASlowFrameAfterTheHistory) {
    auto work = [](int i) { return i == 50 ? 0.015 : 0.003; };
    const Shown s = RunLoop(50 + FramePacer::kHistory + 20, work, [](int) { return 0.02; });
    const double light = 0.003 * (1.0 + FramePacer::kMarginShare) + FramePacer::kMargin;
    const int after = 50 + FramePacer::kHistory + 5;
    EXPECT_NEAR(s.present[after] - s.start[after], light, 1e-9);
    EXPECT_GT(s.present[60] - s.start[60], 0.015);
}

TEST(FramePacerTest, ALateFrameIsMadeUpAndTheBeatHolds) {
    // One frame takes 26 ms: it is shown late, the next one early, and from then on every
    // frame is shown at the time it would have been.
    auto work = [](int i) { return i == 100 ? 0.026 : 0.008; };
    const Shown s = RunLoop(200, work, [](int) { return 0.02; });
    const double beat = s.present[99];
    EXPECT_GT(Interval(s, 100), 0.02);
    EXPECT_LT(Interval(s, 101), 0.02);
    for (int i = 102; i < 200; ++i)
        EXPECT_NEAR(s.present[static_cast<size_t>(i)] - beat, 0.02 * (i - 99), 1e-9)
            << "frame " << i;
}

TEST(FramePacerTest, AFrameAWholePeriodLateStartsTheBeatAgain) {
    auto work = [](int i) { return i == 100 ? 0.07 : 0.008; };
    const Shown s = RunLoop(200, work, [](int) { return 0.02; });
    // No run of short frames after it to catch up: the beat goes on from the late frame.
    EXPECT_GT(Interval(s, 100), 0.07);
    for (int i = 101; i < 200; ++i)
        EXPECT_NEAR(Interval(s, i), 0.02, 1e-9) << "frame " << i;
}

TEST(FramePacerTest, ANewFrameRateTakesEffectAtTheNextFrame) {
    // A still screen after play: 50 frames a second, then 20.
    auto period = [](int i) { return i < 100 ? 0.02 : 0.05; };
    const Shown s = RunLoop(
        200, [](int) { return 0.01; }, period);
    EXPECT_NEAR(Interval(s, 99), 0.02, 1e-9);
    for (int i = 101; i < 200; ++i)
        EXPECT_NEAR(Interval(s, i), 0.05, 1e-9) << "frame " << i;
}

}  // namespace

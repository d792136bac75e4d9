/*
 * Checks that detections are gathered by kind and passed to a listener and the log once for each
 * kind, and that an engine clock outrunning a monotonic one is noticed. A detection made before
 * Start is counted but held back until Start. The speed check compares how far both clocks moved
 * over a window, and FeedFrame takes the same pair of times, so the last test covers both parts
 * together.
 */
#include "platform/anticheat/TamperDetector.h"

#include <gtest/gtest.h>

#include "platform/anticheat/SpeedHackDetector.h"
#include "support/LogCapture.h"

namespace platform {
namespace {

using engine::LogLevel;
using test::LogCapture;

TEST(TamperDetectorTest, ReportsOncePerKindAndHoldsEarlyDetectionsUntilStart) {
    LogCapture capture;
    TamperDetector detector(capture.log);
    std::vector<TamperKind> heard;
    detector.SetListener([&](TamperKind kind, std::string_view) { heard.push_back(kind); });

    detector.OnDetected(TamperKind::ProtectedStore, "entry 'coins'");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);

    detector.Start();
    detector.OnDetected(TamperKind::ProtectedStore, "entry 'lives'");
    detector.OnDetected(TamperKind::SpeedHack, "fast");
    detector.OnDetected(TamperKind::SpeedHack, "faster");

    EXPECT_EQ(heard, (std::vector<TamperKind>{TamperKind::ProtectedStore, TamperKind::SpeedHack}));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
    // The warning carries the detail of the first detection; the later "lives" raises the count
    // only.
    EXPECT_TRUE(capture.Has(LogLevel::Warning, {"altered protected store", "coins"}));
    EXPECT_EQ(detector.Count(TamperKind::ProtectedStore), 2);
    EXPECT_EQ(detector.Count(TamperKind::SpeedHack), 2);
    EXPECT_FALSE(detector.Detected(TamperKind::ObscuredValue));
}

TEST(SpeedHackDetectorTest, FlagsAnEngineClockRunningOverTwentyPercentFast) {
    struct {
        const char* name;
        double engineRate;  // engine seconds per monotonic second
        double seconds;
        bool detected;
    } kCases[] = {
        {"true time", 1.0, 12.0, false},
        {"slow engine", 0.5, 12.0, false},
        {"just inside tolerance", 1.19, 12.0, false},
        {"just past tolerance", 1.25, 12.0, true},
        {"double speed", 2.0, 12.0, true},
        {"double speed, window not yet closed", 2.0, 4.9, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SpeedHackDetector speed;
        bool detected = false;
        // Only differences between readings matter, so the offset must not change any result.
        const double start = 1000.0;  // the clocks need not agree on their origin
        for (double t = 0.0; t <= c.seconds; t += 1.0 / 60.0) {
            // Feed stands on the left of the || so that it still runs after a detection; the other
            // way round, short-circuiting would skip the later readings.
            detected = speed.Feed(t * c.engineRate, start + t) || detected;
        }
        EXPECT_EQ(detected, c.detected);
    }
}

TEST(SpeedHackDetectorTest, ClockGoingBackwardsRestartsTheWindow) {
    SpeedHackDetector speed;
    EXPECT_FALSE(speed.Feed(100.0, 0.0));
    EXPECT_FALSE(speed.Feed(0.0, 1.0));  // engine restarted its clock
    EXPECT_FALSE(speed.Feed(5.5, 6.0));  // 5.5 s over 5 s: within tolerance
}

TEST(TamperDetectorTest, FrameFeedReportsSpeedHack) {
    LogCapture capture;
    TamperDetector detector(capture.log);
    detector.Start();
    // Six monotonic seconds at 60 frames each, during which the engine clock covers twelve: the
    // ratio logged as 2.00x.
    for (int frame = 0; frame <= 6 * 60; ++frame) {
        detector.FeedFrame(frame / 30.0, frame / 60.0);
    }
    EXPECT_TRUE(detector.Detected(TamperKind::SpeedHack));
    EXPECT_TRUE(capture.Has(LogLevel::Warning, {"speed hack", "2.00x"}));
}

}  // namespace
}  // namespace platform

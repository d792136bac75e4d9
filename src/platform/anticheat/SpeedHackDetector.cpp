/*
 * Compares the progress of two clocks over back-to-back windows, keeping only each window's start
 * between calls.
 */
#include "platform/anticheat/SpeedHackDetector.h"

namespace platform {

bool SpeedHackDetector::Feed(double engineRealSeconds, double monotonicSeconds) {
    if (!started_ || engineRealSeconds < engineStart_ || monotonicSeconds < monotonicStart_) {
        started_ = true;
        engineStart_ = engineRealSeconds;
        monotonicStart_ = monotonicSeconds;
        return false;
    }
    const double monotonicSpan = monotonicSeconds - monotonicStart_;
    if (monotonicSpan < kWindowSeconds) {
        return false;
    }
    // If the engine moved 6.5 seconds in a 5-second window, the ratio is 1.3, above the 1.2 limit.
    lastRatio_ = (engineRealSeconds - engineStart_) / monotonicSpan;
    engineStart_ = engineRealSeconds;
    monotonicStart_ = monotonicSeconds;
    return lastRatio_ > kMaxRatio;
}

}  // namespace platform

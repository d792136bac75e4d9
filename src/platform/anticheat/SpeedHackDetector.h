// SpeedHackDetector: notices the engine's clock running fast against the platform's
// monotonic clock, as a speed hack makes it. Over each window of monotonic time it compares
// how far both clocks moved; more than the tolerated ratio is a detection. Pure logic: both
// times are given by the caller each frame.
#pragma once

namespace platform {

class SpeedHackDetector {
  public:
    static constexpr double kWindowSeconds = 5.0;
    static constexpr double kMaxRatio = 1.2;

    // True when the window that closed at this frame saw the engine clock run too fast.
    // A clock that jumps backwards restarts the window rather than counting.
    bool Feed(double engineRealSeconds, double monotonicSeconds);
    // Engine seconds per monotonic second over the last closed window (1 before any).
    double LastRatio() const { return lastRatio_; }
    void Reset() { started_ = false; }

  private:
    bool started_ = false;
    double engineStart_ = 0.0;
    double monotonicStart_ = 0.0;
    double lastRatio_ = 1.0;
};

}  // namespace platform

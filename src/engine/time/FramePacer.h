// FramePacer: when a windowed frame starts and when it is shown, so that frames are shown on a
// steady beat even though each takes a different time to make. A frame is made first and then
// held until its time, instead of being shown the moment it is done: a fixed start with a
// varying amount of work shows the frames unevenly, which the eye sees as judder. Each frame
// starts as late as the slowest of the recent frames allows (plus a margin), so what it shows
// is as fresh as it can be. A frame that is not ready in time is shown at once and the next
// one keeps the beat, as the frames before it did; only a whole period late does the beat
// start again. Times are seconds on one monotonic clock; nothing is allocated.
#pragma once

#include <array>

namespace engine {

class FramePacer {
  public:
    // Frames remembered for the lead; a second at 30 frames a second.
    static constexpr int kHistory = 30;
    // Added to the slowest recent frame: the sleeps' own lateness and a little spread.
    static constexpr double kMargin = 0.0015;
    static constexpr double kMarginShare = 0.2;

    // The frame's work begins.
    void Started(double now);
    // The frame is ready to show at `now`: returns when to show it (`now` itself when late).
    double Ready(double now);
    // The frame was shown at `now`: returns when the next one should start (`now` at the
    // earliest), to be shown `period` after this one's time.
    double Next(double now, double period);

    // How long before its time a frame starts: the slowest recent frame plus the margin, at
    // most one period.
    double Lead(double period) const;

  private:
    std::array<float, kHistory> work_{};
    int count_ = 0;
    int next_ = 0;
    double started_ = 0.0;
    double showAt_ = 0.0;  // 0: as soon as ready
};

}  // namespace engine

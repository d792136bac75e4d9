// GlPassTimer: where a frame's drawing time goes, pass by pass. When on, each pass ends with
// glFinish, so a rasteriser that draws on the calling thread (Mesa's llvmpipe with
// LP_NUM_THREADS=0) does that pass's pixels inside it, and the thread's CPU time between two
// marks is the pass's cost. The finishes cost a little themselves and stop the driver from
// overlapping passes, so the totals are for finding the expensive pass, not for frame rates.
// Off, every call returns at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class GlPassTimer {
  public:
    enum Pass { kWalk, kClear, kOpaque, kWater, kSky, kTransparent, kPost, kUi, kCount };
    static const char* Name(Pass pass);

    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // The frame's drawing starts: nothing before here is counted.
    void Begin();
    // What was drawn since the last mark belongs to `pass`.
    void Mark(Pass pass);
    void Reset() {
        frames_ = 0;
        seconds_ = {};
    }
    // {"walk":0.41,...}: the average milliseconds of each pass per frame since the first Begin.
    std::string Json() const;

  private:
    static double ThreadSeconds();
    bool enabled_ = false;
    double last_ = 0.0;
    int64_t frames_ = 0;
    std::array<double, kCount> seconds_{};
};

}  // namespace engine

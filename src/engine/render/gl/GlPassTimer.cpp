/*
 * Charges the thread time between successive marks to drawing passes and reports averages per
 * frame. Begin sets the starting time, and each Mark adds the time since then to its pass and
 * becomes the next start, so marks must follow the order of drawing.
 */
#include "engine/render/gl/GlPassTimer.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace engine {

const char* GlPassTimer::Name(Pass pass) {
    // The names must stay in the order of the Pass enum, which indexes them.
    static constexpr const char* kNames[kCount] = {"walk", "clear",       "opaque", "water",
                                                   "sky",  "transparent", "post",   "ui"};
    return kNames[pass];
}

double GlPassTimer::ThreadSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#else
    // The browser has one thread: its elapsed time is its CPU time.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

void GlPassTimer::Begin() {
    if (!enabled_)
        return;
    glFinish();
    ++frames_;
    last_ = ThreadSeconds();
}

void GlPassTimer::Mark(Pass pass) {
    if (!enabled_)
        return;
    glFinish();
    const double now = ThreadSeconds();
    seconds_[pass] += now - last_;
    last_ = now;
}

std::string GlPassTimer::Json() const {
    std::string out = "{";
    for (int p = 0; p < kCount; ++p) {
        // A pass with 0.082 seconds over 200 frames reports 0.410; with no frames counted the
        // result is 0.
        const double ms = frames_ > 0 ? 1000.0 * seconds_[p] / static_cast<double>(frames_) : 0.0;
        out += fmt::format("{}\"{}\":{:.3f}", p ? "," : "", Name(static_cast<Pass>(p)), ms);
    }
    return out + "}";
}

}  // namespace engine

#include "engine/time/FramePacer.h"

#include <algorithm>

namespace engine {

void FramePacer::Started(double now) {
    started_ = now;
}

double FramePacer::Ready(double now) {
    work_[static_cast<size_t>(next_)] = static_cast<float>(std::max(0.0, now - started_));
    next_ = (next_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
    return std::max(now, showAt_);
}

double FramePacer::Lead(double period) const {
    float slowest = 0.0f;
    for (int i = 0; i < count_; ++i)
        slowest = std::max(slowest, work_[static_cast<size_t>(i)]);
    const double lead = static_cast<double>(slowest) * (1.0 + kMarginShare) + kMargin;
    return std::min(lead, period);
}

double FramePacer::Next(double now, double period) {
    // The beat holds while a late frame can be made up by the next one; a whole period late, it
    // starts again from this frame.
    showAt_ += period;
    if (showAt_ < now)
        showAt_ = now + period;
    return std::max(now, showAt_ - Lead(period));
}

}  // namespace engine

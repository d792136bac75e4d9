/*
 * Collects detections and passes them on once Start has run: earlier ones wait in held_, later
 * ones go straight to Report. Report lets only the first of each kind through to the log and the
 * listener.
 */
#include "platform/anticheat/TamperDetector.h"

#include "engine/core/Log.h"

namespace platform {

const char* TamperKindName(TamperKind kind) {
    switch (kind) {
        case TamperKind::ObscuredValue:
            return "obscured value tampering";
        case TamperKind::ProtectedStore:
            return "altered protected store";
        case TamperKind::SpeedHack:
            return "speed hack";
    }
    return "tampering";
}

void TamperDetector::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    // Moved to a local after started_ is set, so a detection raised by the listener during this
    // loop is reported directly and leaves the list alone.
    auto held = std::move(held_);
    held_.clear();
    for (const auto& [kind, detail] : held) {
        Report(kind, detail);
    }
}

void TamperDetector::OnDetected(TamperKind kind, std::string_view detail) {
    // Repeats are counted too, although Report drops them.
    ++counts_[Index(kind)];
    if (!started_) {
        held_.emplace_back(kind, std::string(detail));
        return;
    }
    Report(kind, std::string(detail));
}

void TamperDetector::Report(TamperKind kind, const std::string& detail) {
    if (reported_[Index(kind)]) {
        return;
    }
    // Set before the listener runs, so the same kind detected inside it cannot recurse.
    reported_[Index(kind)] = true;
    log_->Warning("cheat detected: {} ({})", TamperKindName(kind), detail);
    if (listener_) {
        listener_(kind, detail);
    }
}

void TamperDetector::FeedFrame(double engineRealSeconds, double monotonicSeconds) {
    if (speed_.Feed(engineRealSeconds, monotonicSeconds)) {
        OnDetected(TamperKind::SpeedHack,
                   fmt::format("engine clock ran {:.2f}x the monotonic clock", speed_.LastRatio()));
    }
}

}  // namespace platform

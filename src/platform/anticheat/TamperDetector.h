// TamperDetector: the one place cheating is reported. Detections of each kind are counted;
// the first of a kind logs a warning and tells the listener, later ones only count. Until
// Start() detections are held back, then reported in the order they came, so nothing found
// while loading is lost.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anticheat/SpeedHackDetector.h"

namespace engine {
class Log;
}

namespace platform {

enum class TamperKind { ObscuredValue, ProtectedStore, SpeedHack };

const char* TamperKindName(TamperKind kind);

class TamperDetector {
  public:
    using Listener = std::function<void(TamperKind kind, std::string_view detail)>;

    explicit TamperDetector(engine::Log& log) : log_(&log) {}

    void Start();
    bool Started() const { return started_; }
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    void OnDetected(TamperKind kind, std::string_view detail);
    int Count(TamperKind kind) const { return counts_[Index(kind)]; }
    bool Detected(TamperKind kind) const { return Count(kind) > 0; }

    // Each frame: the engine's real time and the platform's monotonic time, in seconds.
    void FeedFrame(double engineRealSeconds, double monotonicSeconds);

  private:
    static size_t Index(TamperKind kind) { return static_cast<size_t>(kind); }
    void Report(TamperKind kind, const std::string& detail);

    engine::Log* log_;
    Listener listener_;
    bool started_ = false;
    std::array<int, 3> counts_{};
    std::array<bool, 3> reported_{};
    std::vector<std::pair<TamperKind, std::string>> held_;
    SpeedHackDetector speed_;
};

}  // namespace platform

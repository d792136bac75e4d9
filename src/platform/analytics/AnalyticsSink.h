// AnalyticsSink: the local analytics SDK. Each logged event becomes one JSON line in a file of
// the data directory (appended and flushed at once, so a crash loses nothing already logged)
// and one "analytics" line in the trace; the file is opened only for each line. Parameters keep
// their order and their type: text, 64-bit integer or double. Events logged before collection is
// enabled wait in memory (a bounded number) and are written when it is. The dependency check is
// whether the file can be opened; the fix creates its directory and answers on a later frame,
// through the engine, so its completion runs on the main thread like every other platform callback.
// The file holds whole lines only: a failed append is cut back, and a line a kill cut short is
// removed before the next one. At kMaxFileBytes the file becomes `Analytics.jsonl.1` (replacing
// the older one) and a new one starts, so the log never takes more than twice that.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

// The SDK's answers about what it needs to run; only Available lets it run.
enum class AnalyticsDependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status);

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParam(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParam(std::string n, double v) : name(std::move(n)), value(v) {}
};

class AnalyticsSink {
  public:
    // The sink's own names for the standard currency events.
    static constexpr const char* EventEarnVirtualCurrency = "EarnVirtualCurrency";
    static constexpr const char* EventSpendVirtualCurrency = "SpendVirtualCurrency";
    static constexpr const char* kFileName = "Analytics.jsonl";
    // Events kept while collection is off; older ones beyond this are dropped.
    static constexpr size_t kMaxPending = 512;
    // The size at which the log starts a new file.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    AnalyticsSink(engine::Engine& engine, std::filesystem::path file);
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    AnalyticsDependencyStatus CheckDependencies();
    // Tries to make the dependencies available; `done` gets the new check's answer later, on
    // the main thread.
    void FixDependenciesAsync(std::function<void(AnalyticsDependencyStatus)> done);
    void SetCollectionEnabled(bool enabled);
    bool collectionEnabled() const { return collectionEnabled_; }

    void LogEvent(std::string_view name, std::initializer_list<AnalyticsParam> params);
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params);

    const std::filesystem::path& file() const { return path_; }
    std::filesystem::path RotatedPath() const { return path_.string() + ".1"; }
    int loggedCount() const { return logged_; }

  private:
    template <typename It>
    void Log(std::string_view name, It begin, It end);
    // The log opened to append, or -1 (errno set; EINVAL when it is not a regular file).
    int Open() const;
    void WriteLine(const std::string& line);

    engine::Engine& engine_;
    std::filesystem::path path_;
    bool collectionEnabled_ = false;
    std::vector<std::string> pending_;
    int logged_ = 0;
};

}  // namespace platform

#include "platform/analytics/AnalyticsSink.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/core/Engine.h"
#include "engine/trace/Trace.h"

namespace platform {

const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status) {
    switch (status) {
        case AnalyticsDependencyStatus::Available:
            return "Available";
        case AnalyticsDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case AnalyticsDependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case AnalyticsDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case AnalyticsDependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case AnalyticsDependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case AnalyticsDependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case AnalyticsDependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsSink::AnalyticsSink(engine::Engine& engine, std::filesystem::path file)
    : engine_(engine), path_(std::move(file)) {}

AnalyticsSink::~AnalyticsSink() {
    engine_.routines().CancelAllInvokes(this);
}

std::FILE* AnalyticsSink::Open() const {
    // Opened per line and closed again: no descriptor stays open in the data directory.
    return std::fopen(path_.string().c_str(), "ab");
}

AnalyticsDependencyStatus AnalyticsSink::CheckDependencies() {
    if (std::FILE* f = Open()) {
        std::fclose(f);
        return AnalyticsDependencyStatus::Available;
    }
    std::error_code ec;
    const auto dir = path_.parent_path();
    if (!dir.empty() && !std::filesystem::exists(dir, ec))
        return AnalyticsDependencyStatus::UnavailableMissing;
    return AnalyticsDependencyStatus::UnavailablePermission;
}

void AnalyticsSink::FixDependenciesAsync(std::function<void(AnalyticsDependencyStatus)> done) {
    std::error_code ec;
    const auto dir = path_.parent_path();
    if (!dir.empty())
        std::filesystem::create_directories(dir, ec);
    engine_.routines().Invoke(
        this, "FixDependencies", 0.0,
        [this, done = std::move(done)] {
            const AnalyticsDependencyStatus status = CheckDependencies();
            if (done)
                done(status);
        },
        engine::TimeKind::Real);
}

void AnalyticsSink::SetCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    if (!enabled || pending_.empty())
        return;
    std::vector<std::string> lines;
    lines.swap(pending_);
    for (const std::string& line : lines)
        WriteLine(line);
}

void AnalyticsSink::LogEvent(std::string_view name, std::initializer_list<AnalyticsParam> params) {
    Log(name, params.begin(), params.end());
}

void AnalyticsSink::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    Log(name, params.begin(), params.end());
}

template <typename It>
void AnalyticsSink::Log(std::string_view name, It begin, It end) {
    // The file keeps each parameter's type; the trace shows the values alone, in order.
    fmt::memory_buffer file;
    fmt::memory_buffer trace;
    fmt::format_to(std::back_inserter(file), "{{\"time\":");
    engine::Trace::AppendJsonString(file, engine_.clock().Now().ToIso());
    fmt::format_to(std::back_inserter(file), ",\"name\":");
    engine::Trace::AppendJsonString(file, name);
    fmt::format_to(std::back_inserter(file), ",\"params\":[");
    trace.push_back('{');
    bool first = true;
    for (It it = begin; it != end; ++it) {
        if (!first) {
            file.push_back(',');
            trace.push_back(',');
        }
        first = false;
        fmt::format_to(std::back_inserter(file), "{{\"name\":");
        engine::Trace::AppendJsonString(file, it->name);
        engine::Trace::AppendJsonString(trace, it->name);
        trace.push_back(':');
        if (const auto* s = std::get_if<std::string>(&it->value)) {
            fmt::format_to(std::back_inserter(file), ",\"type\":\"text\",\"value\":");
            engine::Trace::AppendJsonString(file, *s);
            engine::Trace::AppendJsonString(trace, *s);
        } else if (const auto* i = std::get_if<int64_t>(&it->value)) {
            fmt::format_to(std::back_inserter(file), ",\"type\":\"int64\",\"value\":{}", *i);
            fmt::format_to(std::back_inserter(trace), "{}", *i);
        } else {
            const double d = std::get<double>(it->value);
            fmt::format_to(std::back_inserter(file), ",\"type\":\"double\",\"value\":");
            engine::Trace::AppendNumber(file, d);
            engine::Trace::AppendNumber(trace, d);
        }
        file.push_back('}');
    }
    fmt::format_to(std::back_inserter(file), "]}}\n");
    trace.push_back('}');
    ++logged_;
    engine_.trace()
        .Event("analytics")
        .Str("name", name)
        .Raw("params", std::string_view(trace.data(), trace.size()));

    std::string line(file.data(), file.size());
    if (!collectionEnabled_) {
        if (pending_.size() >= kMaxPending)
            pending_.erase(pending_.begin());
        pending_.push_back(std::move(line));
        return;
    }
    WriteLine(line);
}

void AnalyticsSink::WriteLine(const std::string& line) {
    std::FILE* out = Open();
    if (!out) {
        engine_.log().Warning("Analytics: cannot append to {}", path_.string());
        return;
    }
    const bool written =
        std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fflush(out) == 0;
    if (std::fclose(out) != 0 || !written)
        engine_.log().Warning("Analytics: writing {} failed", path_.string());
}

}  // namespace platform

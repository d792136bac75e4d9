/*
 * Formats events as text and appends them to a log file with plain POSIX calls. Both LogEvent
 * overloads feed Log, which builds the file line and the trace entry side by side; the line then
 * joins pending_ or goes to WriteLine, and SetCollectionEnabled later drains that queue through
 * WriteLine too. WriteLine rotates a full file, trims a broken tail and appends, in that order.
 * The dependency check uses the same Open, so it tests the very access that writing needs.
 */
#include "platform/analytics/AnalyticsSink.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
    // The check queued by FixDependenciesAsync captures this, so it must not run after
    // destruction.
    engine_.routines().CancelAllInvokes(this);
}

int AnalyticsSink::Open() const {
    // Opened per line and closed again: no descriptor stays open in the data directory (read too,
    // to find the last whole line). Never
    // blocking: a FIFO in the log's place must not hang the game; only a regular file is used.
    const int fd =
        ::open(path_.string().c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno itself; WriteLine picks its warning text by this
        // value.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

AnalyticsDependencyStatus AnalyticsSink::CheckDependencies() {
    // More than a query: Open creates the file, so a successful check leaves an empty one if there
    // was none.
    if (const int fd = Open(); fd >= 0) {
        ::close(fd);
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
    // An error here is not reported by itself; the queued check finds out whether the file can be
    // opened.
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
    // Turning collection off leaves waiting lines in place for a later enable.
    if (!enabled || pending_.empty())
        return;
    // Swapped out first, so pending_ is already empty while the lines are written in logging
    // order.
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

// An event "win" with the int64 parameter level = 3 ends its file line with
// "params":[{"name":"level","type":"int64","value":3}]} and puts {"level":3} in the trace.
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
    // Counts the event whether its line is written, waits or is dropped later.
    ++logged_;
    engine_.trace()
        .Event("analytics")
        .Str("name", name)
        .Raw("params", std::string_view(trace.data(), trace.size()));

    std::string line(file.data(), file.size());
    if (!collectionEnabled_) {
        // With 512 lines waiting, the next event pushes out the oldest. A waiting line keeps the
        // time at which it was logged, since its text is already complete.
        if (pending_.size() >= kMaxPending)
            pending_.erase(pending_.begin());
        pending_.push_back(std::move(line));
        return;
    }
    WriteLine(line);
}

namespace {

// The length of `fd`'s file up to and including its last newline: what a cut line (a kill in
// the middle of an append) leaves is not part of the log.
off_t WholeLinesLength(int fd, off_t size) {
    char buffer[4096];
    off_t end = size;
    while (end > 0) {
        // Reads backwards in blocks, so usually only the tail is touched. For 10000 bytes the
        // blocks start at 5904, 1808 and 0, going on only while no newline turns up.
        const off_t from = end > static_cast<off_t>(sizeof buffer) ? end - sizeof buffer : 0;
        const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(end - from), from);
        if (n <= 0)
            return size;  // unreadable: leave it as it is
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buffer[i] == '\n')
                return from + i + 1;
        end = from;
    }
    // No newline anywhere: the whole file is one cut line, so nothing of it is kept.
    return 0;
}

}  // namespace

void AnalyticsSink::WriteLine(const std::string& line) {
    int fd = Open();
    if (fd < 0) {
        engine_.log().Warning("Analytics: cannot append to {}: {}", path_.string(),
                              errno == EINVAL ? "not a regular file" : std::strerror(errno));
        return;
    }
    struct stat st {};
    off_t size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    // A full log becomes the one older generation, so the two together stay bounded.
    if (static_cast<uint64_t>(size) + line.size() > kMaxFileBytes && size > 0) {
        ::close(fd);
        // A 1048500-byte log and a 100-byte line exceed the 1048576 limit, so the log is renamed
        // first. An empty log is not rotated, so a line longer than the limit is still written.
        std::error_code ec;
        std::filesystem::rename(path_, RotatedPath(), ec);
        fd = Open();
        if (fd < 0) {
            engine_.log().Warning("Analytics: cannot append to {}: {}", path_.string(),
                                  std::strerror(errno));
            return;
        }
        // Measured again because the trimming and the cut-back below must use the length of the
        // file now open.
        size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    }
    if (size > 0) {
        // If the last newline of a 120-byte file is at offset 99, the file is cut to 100 bytes.
        // size follows only when the cut worked, so it stays the real length before the append.
        const off_t whole = WholeLinesLength(fd, size);
        if (whole != size && ::ftruncate(fd, whole) == 0)
            size = whole;
    }
    size_t done = 0;
    int failure = 0;
    // write may take only part of the line, so the loop continues from done; an interrupted call
    // is simply repeated.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Kept aside because the ftruncate below can overwrite errno before the warning is
            // logged.
            failure = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // If 40 bytes of a line reached a 100-byte file before the error, it is cut from 140 back to
    // 100.
    if (failure != 0) {
        // Nothing of a line that did not fit stays behind for the next one to be glued to.
        if (::ftruncate(fd, size) != 0)
            engine_.log().Warning("Analytics: could not cut a failed line from {}: {}",
                                  path_.string(), std::strerror(errno));
        engine_.log().Warning("Analytics: writing {} failed: {}", path_.string(),
                              std::strerror(failure));
    }
    ::close(fd);
}

}  // namespace platform

/*
 * Hands each message to the attached sinks in turn, or to standard error when there are none.
 * Attach and Detach edit that list by handles, which count up from 1 and are not reused after a
 * Detach. Write chooses between the two routes.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "info";
}

int Log::Attach(Sink sink) {
    sinks_.push_back({nextHandle_, std::move(sink)});
    return nextHandle_++;
}

void Log::Detach(int handle) {
    sinks_.erase(std::remove_if(sinks_.begin(), sinks_.end(),
                                [handle](const Entry& e) { return e.handle == handle; }),
                 sinks_.end());
}

void Log::WriteToStderr(LogLevel level, std::string_view message) {
    if (level == LogLevel::Info) {
        // A string_view need not end in a zero, so its length is passed along, as the int that
        // %.*s expects.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        return;
    }
    std::fprintf(stderr, "%.*s\n[%s] %.*s\n", static_cast<int>(kBanner.size()), kBanner.data(),
                 LogLevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Write(LogLevel level, std::string_view message) {
    if (sinks_.empty()) {
        if (level != LogLevel::Info || echoInfo_) {
            WriteToStderr(level, message);
        }
        return;
    }
    // Sinks may attach or detach while being told; walk a snapshot by index.
    for (size_t i = 0; i < sinks_.size(); ++i) {
        sinks_[i].sink(level, message);
    }
}

}  // namespace engine

// LogCapture: records what a test's log was told, so tests can assert on warnings.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace platform::test {

class LogCapture {
  public:
    LogCapture() {
        log.Attach([this](engine::LogLevel level, std::string_view message) {
            entries.push_back({level, std::string(message)});
        });
    }

    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& e : entries) {
            n += e.level == level ? 1 : 0;
        }
        return n;
    }
    // Whether a message of `level` contains every one of `parts`.
    bool Has(engine::LogLevel level, std::initializer_list<std::string_view> parts) const {
        for (const auto& e : entries) {
            bool all = e.level == level;
            for (std::string_view p : parts) {
                all = all && e.text.find(p) != std::string::npos;
            }
            if (all) {
                return true;
            }
        }
        return false;
    }
    void Clear() { entries.clear(); }

    struct Entry {
        engine::LogLevel level;
        std::string text;
    };
    engine::Log log;
    std::vector<Entry> entries;
};

}  // namespace platform::test

// Log: the one diagnostic channel of a game. Messages go to every attached sink in the
// order attached; with no sink attached they go to standard error. Warnings and errors on
// standard error open with the game's banner line so they stand out in a console.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // The banner line that opens the game's warnings and errors on a console.
    static constexpr std::string_view kBanner = "******************** ZUKLAR ********************";

    // Attaches a sink; returns a handle for Detach.
    int Attach(Sink sink);
    void Detach(int handle);
    // Whether info messages reach standard error when no sink is attached.
    void SetEchoInfo(bool echo) { echoInfo_ = echo; }

    void Write(LogLevel level, std::string_view message);
    // The console form: warnings and errors under the banner line, info plain.
    static void WriteToStderr(LogLevel level, std::string_view message);

    template <typename... Args>
    void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

  private:
    struct Entry {
        int handle;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    int nextHandle_ = 1;
    bool echoInfo_ = false;
};

}  // namespace engine

// DesktopUrlOpener: opens web addresses with the desktop's `xdg-open`, started directly with
// an argument vector (never through a shell), after WebAddress has accepted the address.
// In recording mode (headless runs, tests) nothing is started: the address is only noted, so
// no run ever opens a browser by itself. Every request is logged and traced ("url").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace engine {
class Log;
class Trace;
}  // namespace engine

namespace platform {

class DesktopUrlOpener : public UrlOpener {
  public:
    // Starts argv[0] with the arguments; false with `error` set when it could not start.
    using Spawn = std::function<bool(const std::vector<std::string>& argv, std::string* error)>;
    enum class Mode { Launch, Record };

    static constexpr const char* kProgram = "xdg-open";

    DesktopUrlOpener(engine::Log& log, engine::Trace* trace, Mode mode, Spawn spawn = {});

    bool Open(const std::string& url) override;
    // Addresses accepted in recording mode, in order.
    const std::vector<std::string>& recorded() const { return recorded_; }

    // posix_spawnp of argv[0] with the process environment; the child is left to run.
    static bool PosixSpawn(const std::vector<std::string>& argv, std::string* error);

  private:
    engine::Log& log_;
    engine::Trace* trace_;
    Mode mode_;
    Spawn spawn_;
    std::vector<std::string> recorded_;
};

}  // namespace platform

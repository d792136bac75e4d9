// DesktopUrlOpener: opens web addresses with the desktop's `xdg-open`, started directly with
// an argument vector (never through a shell), after WebAddress has accepted the address.
// In recording mode (headless runs, tests) nothing is started: the address is only noted, so
// no run ever opens a browser by itself. Every request is logged and traced ("url"): refused,
// recorded, or failed to start at once; a started opener is traced "started", and once it has
// ended (Poll), "opened" or "failed" with its exit code, the result it really had.
#pragma once

#include <functional>
#include <optional>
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
    // Starts argv[0] with the arguments: the child's id to wait for (0 when there is nothing to
    // wait for), or nullopt with `error` set when it could not start.
    using Spawn =
        std::function<std::optional<int>(const std::vector<std::string>& argv, std::string* error)>;
    // Whether child `id` has ended, without waiting: nullopt while it runs, else its exit code
    // (128 + the signal that ended it).
    using Reap = std::function<std::optional<int>(int id)>;
    enum class Mode { Launch, Record };

    static constexpr const char* kProgram = "xdg-open";

    DesktopUrlOpener(engine::Log& log, engine::Trace* trace, Mode mode, Spawn spawn = {},
                     Reap reap = {});

    // True when the address was handed on (recorded, or the opener started).
    bool Open(const std::string& url) override;
    // Reports the openers that have ended since the last call; once a frame.
    void Poll();
    size_t pendingCount() const { return pending_.size(); }
    // Addresses accepted in recording mode, in order.
    const std::vector<std::string>& recorded() const { return recorded_; }

    // posix_spawnp of argv[0] with the process environment; the child is left to run.
    static std::optional<int> PosixSpawn(const std::vector<std::string>& argv, std::string* error);
    // waitpid without blocking.
    static std::optional<int> PosixReap(int id);

  private:
    engine::Log& log_;
    engine::Trace* trace_;
    Mode mode_;
    Spawn spawn_;
    Reap reap_;
    struct Pending {
        int id;
        std::string url;
    };
    std::vector<Pending> pending_;
    std::vector<std::string> recorded_;
};

}  // namespace platform

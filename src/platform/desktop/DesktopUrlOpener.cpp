#include "platform/desktop/DesktopUrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/trace/Trace.h"
#include "platform/services/WebAddress.h"

extern char** environ;

namespace platform {

DesktopUrlOpener::DesktopUrlOpener(engine::Log& log, engine::Trace* trace, Mode mode, Spawn spawn)
    : log_(log),
      trace_(trace),
      mode_(mode),
      spawn_(spawn ? std::move(spawn) : Spawn(&PosixSpawn)) {}

bool DesktopUrlOpener::Open(const std::string& url) {
    auto note = [this, &url](const char* result) {
        if (trace_)
            trace_->Event("url").Str("url", url).Str("result", result);
    };
    if (const std::string why = WebAddress::WhyNotOpenable(url); !why.empty()) {
        log_.Warning("Not opening \"{}\": {}", url, why);
        note("refused");
        return false;
    }
    if (mode_ == Mode::Record) {
        log_.Info("Would open {}", url);
        recorded_.push_back(url);
        note("recorded");
        return true;
    }
    std::string error;
    if (!spawn_({kProgram, url}, &error)) {
        log_.Warning("Cannot open {}: {}", url, error);
        note("failed");
        return false;
    }
    log_.Info("Opened {}", url);
    note("opened");
    return true;
}

bool DesktopUrlOpener::PosixSpawn(const std::vector<std::string>& argv, std::string* error) {
#ifdef __EMSCRIPTEN__
    // In a page the browser opens the address itself, in a new tab; it was checked to be
    // http(s) before it came here, and it goes to the browser as a string, never as code.
    if (argv.size() < 2) {
        *error = "no address";
        return false;
    }
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, argv[1].c_str());
    return true;
#else
    // Openers hand the address on and exit; the finished ones are collected here, so none is
    // left behind as a zombie (only our own children are waited for, without blocking).
    static std::vector<pid_t> children;
    for (size_t i = 0; i < children.size();) {
        if (waitpid(children[i], nullptr, WNOHANG) != 0) {
            children[i] = children.back();
            children.pop_back();
        } else {
            ++i;
        }
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        *error = std::strerror(rc);
        return false;
    }
    children.push_back(pid);
    return true;
#endif
}

}  // namespace platform

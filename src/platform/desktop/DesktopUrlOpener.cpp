/*
 * Checks a web address and then either records it or launches a program with it. Open passes the
 * address to spawn_, and a nonzero child id goes into pending_, which Poll walks to learn how each
 * launch ended. Without regular Poll calls the exit codes are not collected and pending_ keeps
 * growing. In an Emscripten build the page opens a tab instead and no child process exists.
 */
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

// POSIX leaves it to the program to declare this variable itself.
extern char** environ;

namespace platform {

// An empty spawn or reap selects the real process call, so Open and Poll can call both members
// without checking them.
DesktopUrlOpener::DesktopUrlOpener(engine::Log& log, engine::Trace* trace, Mode mode, Spawn spawn,
                                   Reap reap)
    : log_(log),
      trace_(trace),
      mode_(mode),
      spawn_(spawn ? std::move(spawn) : Spawn(&PosixSpawn)),
      reap_(reap ? std::move(reap) : Reap(&PosixReap)) {}

bool DesktopUrlOpener::Open(const std::string& url) {
    auto note = [this, &url](const char* result) {
        if (trace_)
            trace_->Event("url").Str("url", url).Str("result", result);
    };
    // The check comes before the mode test, so recording refuses exactly the addresses that
    // launching would.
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
    const std::optional<int> child = spawn_({kProgram, url}, &error);
    if (!child) {
        log_.Warning("Cannot open {}: {}", url, error);
        note("failed");
        return false;
    }
    // Id 0 means there is no child to wait for, so the result is final here and nothing is queued
    // for Poll.
    if (*child == 0) {
        log_.Info("Opened {}", url);
        note("opened");
        return true;
    }
    log_.Info("Opening {}", url);
    note("started");
    pending_.push_back({*child, url});
    return true;
}

void DesktopUrlOpener::Poll() {
    // The index moves on only past children still running. After an erase the next entry slides
    // into the same slot: with A and B both finished, A goes from slot 0 and B is then read at
    // slot 0.
    for (size_t i = 0; i < pending_.size();) {
        const std::optional<int> code = reap_(pending_[i].id);
        if (!code) {
            ++i;
            continue;
        }
        // Taken out before the erase destroys the entry, because the messages below still need it.
        const std::string url = std::move(pending_[i].url);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (*code == 0) {
            log_.Info("Opened {}", url);
            if (trace_)
                trace_->Event("url").Str("url", url).Str("result", "opened");
        } else {
            log_.Warning("{} could not open {} (exit code {})", kProgram, url, *code);
            if (trace_)
                trace_->Event("url").Str("url", url).Str("result", "failed").Int("exit", *code);
        }
    }
}

std::optional<int> DesktopUrlOpener::PosixSpawn(const std::vector<std::string>& argv,
                                                std::string* error) {
#ifdef __EMSCRIPTEN__
    // In a page the browser opens the address itself, in a new tab; it was checked to be
    // http(s) before it came here, and it goes to the browser as a string, never as code.
    if (argv.size() < 2) {
        *error = "no address";
        return std::nullopt;
    }
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, argv[1].c_str());
    return 0;
#else
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer. The other pointers refer
    // to the strings in argv, which outlive the call.
    args.push_back(nullptr);
    pid_t pid = 0;
    // The program is looked up along PATH. The error number is the return value, not errno, hence
    // strerror(rc).
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        *error = std::strerror(rc);
        return std::nullopt;
    }
    return static_cast<int>(pid);
#endif
}

std::optional<int> DesktopUrlOpener::PosixReap(int id) {
#ifdef __EMSCRIPTEN__
    (void)id;
    return 0;
#else
    // Only our own child is waited for, without blocking; a finished one is collected here,
    // so none is left behind as a zombie.
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(id), &status, WNOHANG);
    if (done == 0)
        return std::nullopt;
    if (done < 0)
        return 127;  // already collected elsewhere: its result is lost
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by signal 9 gives 137, so Poll reports it as failed.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
#endif
}

}  // namespace platform

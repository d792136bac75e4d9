// GameProcess: the real executable in a child process, so that a test can kill it at any moment
// as a power cut or the system would, and look at what it left on disk.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <vector>

namespace reliability {

class GameProcess {
  public:
    // Starts `exe args...` with standard output and error going to `logPath`.
    GameProcess(const std::string& exe, const std::vector<std::string>& args,
                const std::string& logPath) {
        std::vector<std::string> all{exe};
        all.insert(all.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~GameProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // True when the process had already ended before the kill.
    bool Kill() {
        const bool ended = Poll();
        if (!ended)
            ::kill(pid_, SIGKILL);
        Wait();
        return ended;
    }
    // Waits for the end; the exit code, or 128 + signal.
    int Wait() {
        if (!reaped_) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0) {
            }
            status_ = status;
            reaped_ = true;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }

    // Waits up to `ms` milliseconds for the end; false when it is still running.
    bool WaitAtMost(long ms) {
        for (long waited = 0; !Poll() && waited < ms; waited += 20)
            ::usleep(20000);
        return reaped_;
    }

  private:
    bool Poll() {
        if (reaped_)
            return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            reaped_ = true;
        }
        return reaped_;
    }

    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

}  // namespace reliability

// Real processes for the server tests: a redis-server on a free loopback port (nothing saved,
// gone with the fixture) and, for the end-to-end tests, the quillbop-server program itself.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

// Starts and stops the real programs a server test talks to. Child spawns a program with its
// output sent to a file and holds the process id until Stop ends and reaps it. RedisServer builds
// on that: it takes a port from FreePort, spawns redis-server there and polls Ping through WaitFor
// until the server answers or the time is up. A test has to check ready() before it relies on
// port(), address() or Cli(). Destroying a RedisServer destroys its Child member, which stops the
// server.
extern char** environ;

namespace qbtest {

// A port nothing listens on right now (the kernel's pick for a socket bound to port 0).
inline int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    // The socket is closed by now, so the port is not reserved: another process may take it before
    // the caller binds it. RedisServer copes by trying again with a new port.
    return ntohs(a.sin_port);
}

// A child process, ended (SIGTERM, then SIGKILL) when the object goes.
class Child {
  public:
    Child() = default;
    // The new process sees this process's environment followed by the env entries, each written as
    // NAME=value. args[0] must be a path, since posix_spawn does not search PATH. If the spawn
    // fails, pid_ stays -1 and running() is false; nothing is thrown.
    Child(const std::vector<std::string>& args, const std::string& output,
          const std::vector<std::string>& env = {}) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e)
            envText.emplace_back(*e);
        for (const std::string& e : env)
            envText.push_back(e);
        std::vector<char*> envp;
        // Take the pointers only once envText is complete: a push_back that reallocates would move
        // the strings and leave earlier pointers dangling.
        for (std::string& e : envText)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // This must follow the open of descriptor 1, so that stderr shares the file and its write
        // offset with stdout.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&& o) noexcept : pid_(o.pid_) { o.pid_ = -1; }
    Child& operator=(Child&& o) noexcept {
        // End the process held so far first; overwriting pid_ would leave it running with nobody
        // to reap it.
        Stop();
        pid_ = o.pid_;
        o.pid_ = -1;
        return *this;
    }
    ~Child() { Stop(); }

    // True from a successful spawn until Stop; it does not ask the system whether the process has
    // exited by itself.
    bool running() const { return pid_ > 0; }
    void Stop() {
        // Also keeps kill away from 0 and -1, which address a whole process group and every
        // process it may signal.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        // 100 polls 50 ms apart give the process about 5 s to end by itself before SIGKILL. The
        // waitpid also reaps it, so no zombie stays behind.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits (generously: a busy machine is slow) until `ready` holds.
template <typename F>
bool WaitFor(F ready, double seconds = 30.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the deadline, so a condition met during the final sleep still counts,
    // and a wait of 0 seconds checks once.
    return ready();
}

// A throwaway redis-server: no snapshots, no append log, loopback only.
class RedisServer {
  public:
    explicit RedisServer(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        // Up to five tries, each on a fresh port with 20 s to answer. If all fail, ready_ stays
        // false and the constructor returns normally.
        for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
            port_ = FreePort();
            process_ =
                Child({"/usr/bin/redis-server", "--port", std::to_string(port_), "--bind",
                       "127.0.0.1", "--save", "", "--appendonly", "no", "--dir", dir.string()},
                      (dir / "redis.log").string());
            ready_ = WaitFor([this] { return Ping(); }, 20.0);
            if (!ready_)
                process_.Stop();
        }
    }
    bool ready() const { return ready_; }
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    // One command through redis-cli's inline form; the reply as text.
    std::string Cli(const std::string& args) const {
        // The line is run by a shell, so args is split and expanded by shell rules and needs
        // quotes around values with spaces. Error output is dropped, so a failed call may return
        // an empty string.
        const std::string cmd =
            "redis-cli -p " + std::to_string(port_) + " --no-raw " + args + " 2>/dev/null";
        std::string out;
        if (FILE* f = ::popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                out.append(buf, n);
            ::pclose(f);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }

  private:
    bool Ping() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port_));
        bool ok = false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            const char ping[] = "PING\r\n";
            char reply[16] = {};
            // Sends the 6 bytes without the terminating zero. Reading at most 15 bytes into the
            // zeroed 16-byte buffer keeps the reply terminated for std::string.
            ok = ::write(fd, ping, sizeof ping - 1) == sizeof ping - 1 &&
                 ::read(fd, reply, sizeof reply - 1) > 0 &&
                 std::string(reply).rfind("+PONG", 0) == 0;
        }
        ::close(fd);
        return ok;
    }

    int port_ = 0;
    bool ready_ = false;
    Child process_;
};

}  // namespace qbtest

#include "server/BoundedHttpServer.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Set while the accepting thread runs a connection's job itself, to refuse it.
thread_local bool refusing = false;

// A fixed set of threads taking connections in arrival order, counting those still waiting
// so that idle connections know when to make way. A connection beyond `queued` waiting ones
// is not kept: its job runs at once on the accepting thread, marked to be refused.
class WorkerPool : public httplib::TaskQueue {
  public:
    WorkerPool(int threads, int queued, std::atomic<int>& waiting)
        : waiting_(waiting), queued_(static_cast<size_t>(queued)) {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] { Work(); });
    }
    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (jobs_.size() < queued_) {
                jobs_.push_back(std::move(fn));
                ++waiting_;
                fn = nullptr;
            }
        }
        if (!fn) {
            ready_.notify_one();
            return;
        }
        // httplib's job is the connection's process_and_close_socket, which sees the mark.
        refusing = true;
        fn();
        refusing = false;
    }
    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
    }
    ~WorkerPool() override {
        if (!threads_.empty())
            shutdown();
    }

  private:
    void Work() {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                --waiting_;
            }
            job();
        }
    }

    std::atomic<int>& waiting_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    const size_t queued_;
};

// One connection's socket with deadlines for a whole request and a whole answer rather than
// for each read or write, so a client trickling bytes cannot stretch them. Reads are buffered:
// httplib reads a request's lines a byte at a time.
class ConnectionStream : public httplib::Stream {
  public:
    static constexpr size_t kSlowestBytesPerSecond = 16 * 1024;

    ConnectionStream(int fd, const BoundedHttpServer::Limits& limits) : fd_(fd), limits_(limits) {}

    // Waits for the next request's first byte; false when the connection should close instead:
    // idle past `keepAlive`, idle for a while with others waiting, or the server stopping.
    template <typename Stop>
    bool AwaitRequest(const std::atomic<int>& waiting, Stop stopping) {
        if (begin_ < end_)
            return true;
        const Clock::time_point start = Clock::now();
        while (!stopping()) {
            pollfd p{fd_, POLLIN, 0};
            const int n = ::poll(&p, 1, 50);
            if (n > 0)
                return true;
            if (n < 0 && errno != EINTR)
                return false;
            const auto idle = Clock::now() - start;
            if (idle >= limits_.keepAlive ||
                (waiting > 0 && idle >= BoundedHttpServer::kIdleWhileOthersWait))
                return false;
        }
        return false;
    }
    // The deadlines of the request about to be read and of its answer.
    void BeginRequest() {
        readBy_ = Clock::now() + limits_.read;
        writing_ = false;
        requestBytes_ = 0;
    }
    // Whether a deadline has passed: the client is too slow to be kept.
    bool TimedOut() const { return timedOut_; }
    // Whether the request went past `requestBytes`: the rest of it is not read.
    bool TooLarge() const { return tooLarge_; }

    bool is_readable() const override { return begin_ < end_ || Wait(POLLIN, readBy_); }
    bool is_writable() const override { return Wait(POLLOUT, WriteDeadline()); }

    ssize_t read(char* ptr, size_t size) override {
        if (requestBytes_ >= limits_.requestBytes) {
            tooLarge_ = true;
            return -1;
        }
        const ssize_t n = Buffered(ptr, std::min(size, limits_.requestBytes - requestBytes_));
        if (n > 0)
            requestBytes_ += static_cast<size_t>(n);
        return n;
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!writing_) {
            writing_ = true;
            writeBy_ = Clock::now() + limits_.write;
        }
        // A large answer (the browser game's files) gets time for its size at a slow phone's pace.
        writeBy_ += milliseconds(static_cast<int64_t>(size * 1000 / kSlowestBytesPerSecond));
        size_t sent = 0;
        while (sent < size) {
            // And the client must keep taking bytes.
            if (!Wait(POLLOUT, std::min(writeBy_, Clock::now() + limits_.write)))
                return sent > 0 ? static_cast<ssize_t>(sent) : -1;
            const ssize_t n = ::send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return sent > 0 ? static_cast<ssize_t>(sent) : -1;
            sent += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(sent);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t n = sizeof a;
        if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            Name(a, n, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t n = sizeof a;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            Name(a, n, ip, port);
    }
    socket_t socket() const override { return fd_; }

  private:
    ssize_t Buffered(char* ptr, size_t size) {
        if (begin_ == end_) {
            if (!Wait(POLLIN, readBy_))
                return -1;
            if (size >= sizeof buffer_)
                return Receive(ptr, size);
            const ssize_t n = Receive(buffer_, sizeof buffer_);
            if (n <= 0)
                return n;
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }
    Clock::time_point WriteDeadline() const {
        return writing_ ? writeBy_ : Clock::now() + limits_.write;
    }
    // Whether the socket is ready for `events` before `deadline`.
    bool Wait(short events, Clock::time_point deadline) const {
        while (true) {
            const auto left =
                std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                timedOut_ = true;
                return false;
            }
            pollfd p{fd_, events, 0};
            const int n = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 1000)));
            if (n > 0)
                return true;
            if (n < 0 && errno != EINTR)
                return false;
        }
    }
    ssize_t Receive(char* ptr, size_t size) {
        while (true) {
            const ssize_t n = ::recv(fd_, ptr, size, 0);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }
    static void Name(const sockaddr_storage& a, socklen_t n, std::string& ip, int& port) {
        char host[NI_MAXHOST] = {};
        char service[NI_MAXSERV] = {};
        if (::getnameinfo(reinterpret_cast<const sockaddr*>(&a), n, host, sizeof host, service,
                          sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            ip = host;
            port = std::atoi(service);
        }
    }

    int fd_;
    const BoundedHttpServer::Limits& limits_;
    Clock::time_point readBy_ = Clock::now();
    Clock::time_point writeBy_ = Clock::now();
    bool writing_ = false;
    mutable bool timedOut_ = false;
    size_t requestBytes_ = 0;  // read of the request under way
    bool tooLarge_ = false;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
};

}  // namespace

BoundedHttpServer::BoundedHttpServer(const Limits& limits) : limits_(limits) {
    // httplib's Keep-Alive header tells clients these; the loop below keeps to them.
    set_keep_alive_max_count(static_cast<size_t>(limits_.keepAliveRequests));
    set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::duration_cast<std::chrono::seconds>(limits_.keepAlive).count()));
    new_task_queue = [this] {
        return new WorkerPool(limits_.workerThreads, limits_.queuedConnections, waiting_);
    };
}

void BoundedHttpServer::Refuse(socket_t sock) {
    static constexpr char kBody[] =
        R"({"error":"unavailable","reason":"the server is busy; try again later"})";
    static const std::string kAnswer =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
        std::to_string(sizeof kBody - 1) + "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" +
        kBody;
    // A fresh socket's send buffer takes the answer whole; nothing here waits on the client.
    ::send(sock, kAnswer.data(), kAnswer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(sock, SHUT_WR);
    // Whatever of the request has come is read, so the close does not reset the answer away.
    char sink[4096];
    for (int i = 0; i < 16 && ::recv(sock, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
    ::close(sock);
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
    if (refusing) {
        Refuse(sock);
        return false;
    }
    // Answers are small: without this each one waits for the client's delayed acknowledgement.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ConnectionStream stream(sock, limits_);
    auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
    bool ok = false;
    for (int served = 0; served < limits_.keepAliveRequests; ++served) {
        if (!stream.AwaitRequest(waiting_, stopping))
            break;
        stream.BeginRequest();
        bool closed = false;
        const bool last = served + 1 == limits_.keepAliveRequests;
        ok = process_request(stream, last, closed, [](httplib::Request& req) {
            // Several ranges could name a whole file many times over in one answer; serving
            // the file once instead is allowed for any range request.
            if (req.ranges.size() > 1) {
                req.ranges.clear();
                req.headers.erase("Range");
            }
        });
        // A request that ran out of time or past its size was answered 400 at best; its
        // client goes.
        if (!ok || closed || stream.TimedOut() || stream.TooLarge())
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

}  // namespace server

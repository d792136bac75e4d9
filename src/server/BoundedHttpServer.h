// BoundedHttpServer: an httplib::Server whose connections cannot keep a worker thread for long.
// httplib gives each open connection one thread of a fixed pool for as long as it stays open;
// here a connection waits at most `keepAliveSeconds` for its next request (and only a second
// while another connection is waiting for a thread), a request must arrive whole within
// `readTimeoutSeconds` of its first byte and its answer be taken within `writeTimeoutSeconds`
// (more for a large one, at 16 KiB a second), however slowly the bytes trickle, and a
// connection closes after `keepAliveRequests` requests. A request larger than `requestBytes` is
// refused and its connection closed. A request for several byte ranges gets the whole file, so
// a small request cannot ask for a file many times over. Connections beyond the pool wait in
// arrival order for a thread, at most `queuedConnections` of them: one more is refused with a
// 503 on the spot, without a thread.
//
//   BoundedHttpServer http(BoundedHttpServer::Limits{...});
//   http.Get(...); http.bind_to_any_port(host); http.listen_after_bind();
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>

namespace server {

class BoundedHttpServer : public httplib::Server {
  public:
    struct Limits {
        int workerThreads = 32;
        std::chrono::milliseconds keepAlive{5000};
        int keepAliveRequests = 100;
        std::chrono::milliseconds read{5000};
        std::chrono::milliseconds write{5000};
        // The most a request may send, line, headers and body: httplib bounds each line but
        // not their number, and keeps every header in memory.
        size_t requestBytes = 128 * 1024;
        // Accepted connections that may wait for a thread; the next one is answered 503 and
        // closed at once, so a flood cannot pile up sockets (and run the process out of them).
        int queuedConnections = 512;
    };
    // An idle connection gives its thread up after this long once another connection waits:
    // long enough for a request already under way over a slow link.
    static constexpr std::chrono::milliseconds kIdleWhileOthersWait{1000};

    explicit BoundedHttpServer(const Limits& limits);

  private:
    bool process_and_close_socket(socket_t sock) override;
    // Answers 503 and closes, without waiting on the client: the accepting thread runs it.
    static void Refuse(socket_t sock);

    Limits limits_;
    std::atomic<int> waiting_{0};  // accepted connections not yet given a thread
};

}  // namespace server

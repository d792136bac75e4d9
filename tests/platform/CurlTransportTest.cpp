// The desktop transport against a one-answer server on the loopback: an answer far larger than
// any the game server gives is cut off as no answer, never kept whole in memory; a server that
// never answers does not hold up the transport's end (the game's exit).
#include "platform/gameservices/network/CurlTransport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

// Accepts one connection, reads its request and answers `head` and then `bodyBytes` bytes,
// until the client hangs up.
class OneAnswerServer {
  public:
    // `answer` false: reads the request and says nothing.
    OneAnswerServer(std::string head, size_t bodyBytes, bool answer = true) : answer_(answer) {
        // The port is left at 0, so the system picks a free one and getsockname reads it back. If
        // a step fails, port_ stays 0 and no thread starts, which the tests check before they
        // connect.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        port_ = ntohs(a.sin_port);
        // The socket is already listening here, so a client may connect before the thread reaches
        // accept.
        thread_ =
            std::thread([this, head = std::move(head), bodyBytes] { Serve(head, bodyBytes); });
    }
    ~OneAnswerServer() {
        // Joined before the listener is closed, because Serve still uses that socket. After a
        // failed setup there is no thread to join.
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    size_t sent() const { return sent_; }
    bool accepted() const { return accepted_; }

  private:
    void Serve(const std::string& head, size_t bodyBytes) {
        pollfd p{listener_, POLLIN, 0};
        // Waits at most 60 s, so a client that does not come cannot hang the join in the
        // destructor for good.
        if (::poll(&p, 1, 60000) <= 0)
            return;
        const int fd = ::accept(listener_, nullptr, nullptr);
        std::string request;
        char buf[4096];
        // Reads up to the blank line that ends the headers. The whole text is searched each time,
        // as the four bytes may be split over two reads; 64 KiB bounds a request without that end.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
            if (got <= 0)
                break;
            request.append(buf, static_cast<size_t>(got));
        }
        accepted_ = true;
        if (!answer_) {
            // Silent until the client hangs up.
            pollfd c{fd, POLLIN, 0};
            // recv returns 0 when the client hangs up and ends the loop; the 60 s poll ends it if
            // the client does nothing.
            while (::poll(&c, 1, 60000) > 0 && ::recv(fd, buf, sizeof buf, 0) > 0) {
            }
            ::close(fd);
            return;
        }
        // A client that stops reading but keeps the connection would block send; after 30 s it
        // gives up and the loop ends.
        timeval timeout{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string chunk(64 * 1024, 'x');
        while (sent_ < bodyBytes) {
            // MSG_NOSIGNAL makes a write to a client that has hung up return an error instead of
            // raising SIGPIPE, which would end the test process. The min cuts the last chunk, so
            // exactly bodyBytes go out, and sent_ counts what was really taken.
            const ssize_t put =
                ::send(fd, chunk.data(), std::min(chunk.size(), bodyBytes - sent_), MSG_NOSIGNAL);
            if (put <= 0)
                break;
            sent_ += static_cast<size_t>(put);
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    size_t sent_ = 0;
    const bool answer_;
    // Atomic because the test thread polls it while the server thread sets it.
    std::atomic<bool> accepted_{false};
    std::thread thread_;
};

TEST(CurlTransportTest, AnAnswerPastTheLimitIsNoAnswer) {
    // 256 MiB. The huge body is sent once with its length announced and once without, since in the
    // second case the transport can tell only by counting what arrives.
    constexpr size_t kHuge = size_t{256} << 20;
    const struct {
        const char* name;
        std::string head;
        size_t bodyBytes;
        int status;
    } cases[] = {
        {"within the limit",
         "HTTP/1.1 200 OK\r\nContent-Length: 102400\r\nConnection: close\r\n\r\n", 102400, 200},
        {"huge, its length told",
         "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kHuge) +
             "\r\nConnection: close\r\n\r\n",
         kHuge, 0},
        {"huge, until the connection closes", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", kHuge,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives outside the inner block, so it can be checked after the transport and the server
        // are gone. The transport is declared after the server and is destroyed first, which hangs
        // up and lets the server's thread be joined.
        std::optional<platform::HttpResponse> answer;
        {
            OneAnswerServer server(c.head, c.bodyBytes);
            ASSERT_GT(server.port(), 0);
            platform::CurlTransport transport("http://127.0.0.1:" + std::to_string(server.port()));
            std::mutex mutex;
            std::condition_variable ready;
            transport.Send({"GET", "/v1/boards/b", {}, {}}, [&](platform::HttpResponse r) {
                // The completion may run on another thread, so the answer is stored under the same
                // mutex the wait uses.
                std::lock_guard<std::mutex> lock(mutex);
                answer = std::move(r);
                ready.notify_all();
            });
            std::unique_lock<std::mutex> lock(mutex);
            // The condition is tested before waiting, so an answer that arrived earlier is not
            // missed. The 60 s only keep a lost answer from hanging the test.
            ready.wait_for(lock, std::chrono::seconds(60), [&] { return answer.has_value(); });
        }
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status) << answer->error;
        EXPECT_LE(answer->body.size(), platform::CurlTransport::kMaxAnswerBytes);
        // Status 0 means no answer, and the error has to give the size as the reason; otherwise a
        // refused connection would pass too.
        if (c.status == 0)
            EXPECT_NE(answer->error.find("larger than"), std::string::npos) << answer->error;
        else
            EXPECT_EQ(answer->body.size(), c.bodyBytes);
    }
}

}  // namespace

TEST(CurlTransportTest, ASilentServerDoesNotHoldUpTheEnd) {
    OneAnswerServer server({}, 0, false);
    ASSERT_GT(server.port(), 0);
    // Declared before the transport, because the completion writes to it as late as the
    // transport's destruction.
    std::atomic<bool> answered{false};
    auto transport = std::make_unique<platform::CurlTransport>("http://127.0.0.1:" +
                                                               std::to_string(server.port()));
    transport->Send({"GET", "/v1/achievements", {}, {}},
                    [&answered](platform::HttpResponse) { answered = true; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits until the server has read the request, so the transport is ended in the middle of a
    // call and not before it began.
    while (!server.accepted() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(server.accepted());
    const auto start = std::chrono::steady_clock::now();
    // Destroying the transport is the step being timed, which is why it is held by a pointer and
    // reset by hand.
    transport.reset();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // libcurl checks about once a second; the request's own timeout is 15 s.
    EXPECT_LT(seconds, platform::CurlTransport::kTimeoutSeconds - 5.0);
    EXPECT_TRUE(answered);  // its completion still came, as no answer
}

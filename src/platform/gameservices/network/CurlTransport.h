// CurlTransport: HTTP through libcurl on one worker thread of its own, so the game's frames
// never wait on the network. Requests go out one at a time in the order sent; completions are
// called on the worker thread. Destroying the transport abandons requests not yet started and
// stops the one under way within about a second, so a slow server never holds up the game's
// exit. An answer larger than
// kMaxAnswerBytes is cut off and counts as no answer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/gameservices/network/HttpTransport.h"

namespace platform {

class CurlTransport : public HttpTransport {
  public:
    static constexpr long kConnectTimeoutSeconds = 5;
    static constexpr long kTimeoutSeconds = 15;
    // The largest answer taken: the server's are a few KiB; a larger one is not its answer.
    static constexpr size_t kMaxAnswerBytes = 1 << 20;

    explicit CurlTransport(std::string baseUrl);
    ~CurlTransport() override;

    void Send(HttpRequest request, Done done) override;

  private:
    void Run();
    HttpResponse Perform(void* curl, const HttpRequest& request);

    std::string baseUrl_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<HttpRequest, Done>> queue_;
    bool stopping_ = false;
    std::atomic<bool> abandon_{false};  // the request under way stops at its next progress
    std::thread worker_;
};

}  // namespace platform

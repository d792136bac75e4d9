// FetchTransport: HTTP through the browser's fetch (Emscripten's fetch API) for the browser
// build. Requests run asynchronously and complete on the main thread in a later event-loop
// turn, never inside Send. A page on another origin than the server needs the server to allow
// that origin (docs/server.md). Requests are sent one at a time, in order.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/gameservices/network/HttpTransport.h"

namespace platform {

class FetchTransport : public HttpTransport {
  public:
    explicit FetchTransport(std::string baseUrl);
    ~FetchTransport() override;

    void Send(HttpRequest request, Done done) override;

    struct InFlight;
    // The request under way has completed: the next one may start.
    void OnFinished();

  private:
    void StartNext();

    std::string baseUrl_;
    std::deque<std::pair<HttpRequest, Done>> queue_;
    // Shared with the request under way: a transport destroyed first leaves it a null owner.
    std::shared_ptr<FetchTransport*> self_;
    bool busy_ = false;
};

}  // namespace platform

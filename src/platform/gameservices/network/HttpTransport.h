// HttpTransport: how the network game service reaches its server. A transport sends each
// request to its base address plus the request's path, in the order given, and calls the
// request's completion exactly once, from any thread, with the answer or with status 0 and
// the reason when no answer came. It never blocks the caller.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string path;            // "/v1/..." with its query
    std::string body;            // JSON, POST only
    std::string token;           // sent as "Authorization: Bearer ..." when not empty
};

struct HttpResponse {
    int status = 0;  // 0: no answer (unreachable, timed out)
    std::string body;
    std::string error;          // why there was no answer
    int retryAfterSeconds = 0;  // the server's Retry-After, when it gave one
};

class HttpTransport {
  public:
    using Done = std::function<void(HttpResponse)>;
    virtual ~HttpTransport() = default;
    virtual void Send(HttpRequest request, Done done) = 0;
};

}  // namespace platform

/*
 * Hands requests from the calling thread to one worker through a locked queue and performs them
 * there with libcurl. Send only appends and signals; Run takes the front job, lets Perform fill a
 * response and calls the completion outside the lock, so a completion may itself call Send. The
 * mutex guards queue_ and stopping_, while abandon_ is atomic because the progress callback reads
 * it without the lock.
 */
#include "platform/gameservices/network/CurlTransport.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

// libcurl may deliver a body in many pieces, so the limit is tested against the sum; the piece
// that would pass it is refused whole.
size_t Append(char* data, size_t size, size_t count, void* out) {
    auto* body = static_cast<std::string*>(out);
    // Taking fewer bytes than given makes libcurl stop the transfer.
    if (body->size() + size * count > CurlTransport::kMaxAnswerBytes)
        return 0;
    body->append(data, size * count);
    return size * count;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* out) {
    const std::string line(data, size * count);
    constexpr const char* kRetry = "retry-after:";
    // The name with its colon is 12 characters. It is compared in lower case, and atoi skips the
    // blank after it: "Retry-After: 30" stores 30, while the date form of this header gives 0.
    if (line.size() > 12) {
        std::string head = line.substr(0, 12);
        for (char& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == kRetry)
            *static_cast<int*>(out) = std::atoi(line.c_str() + 12);
    }
    // Any other count would make libcurl stop the transfer, so headers of no interest are accepted
    // too.
    return size * count;
}

// libcurl asks at least once a second while a transfer runs; non-zero stops it.
int Progress(void* abandon, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(abandon)->load() ? 1 : 0;
}

}  // namespace

CurlTransport::CurlTransport(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/')
        baseUrl_.pop_back();
    // Once per process, before any thread uses libcurl.
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialized;
    // Started last: Run reads baseUrl_ without a lock, so it must be trimmed by now and not change
    // later.
    worker_ = std::thread([this] { Run(); });
}

CurlTransport::~CurlTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    // The worker may be waiting or in a transfer: stopping_ ends the first, abandon_ the second.
    // The completion of a stopped transfer still runs before join returns, so whatever it uses
    // must live until then.
    abandon_ = true;
    wake_.notify_all();
    worker_.join();
}

void CurlTransport::Send(HttpRequest request, Done done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back(std::move(request), std::move(done));
    }
    wake_.notify_one();
}

void CurlTransport::Run() {
    CURL* curl = curl_easy_init();
    for (;;) {
        std::pair<HttpRequest, Done> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                break;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResponse response;
        // Without a handle each job still gets an answer, so its sender learns of the failure.
        if (!curl)
            response.error = "libcurl could not start";
        else
            response = Perform(curl, job.first);
        if (job.second)
            job.second(std::move(response));
    }
    if (curl)
        curl_easy_cleanup(curl);
}

HttpResponse CurlTransport::Perform(void* handle, const HttpRequest& request) {
    CURL* curl = static_cast<CURL*>(handle);
    // Clears the last request's options, such as POST and its body pointer, but keeps open
    // connections for reuse.
    curl_easy_reset(curl);
    HttpResponse response;
    const std::string url = baseUrl_ + request.path;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/json");
    std::string auth;
    if (!request.token.empty()) {
        auth = "Authorization: Bearer " + request.token;
        headers = curl_slist_append(headers, auth.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its timeouts, which do not mix with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    // Only the game's own protocols; a redirect elsewhere is not followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (request.method == "POST") {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps the pointer and copies nothing, so `request` must stay alive until the
        // transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    // Set after the last append and freed only after the transfer, since libcurl does not copy the
    // list.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.retryAfterSeconds);
    // Progress is called only while this option is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abandon_);
    const CURLcode code = curl_easy_perform(curl);
    // Holds for any HTTP status: a 404 or 500 is an answer with its body, not an error here.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.error =
            code == CURLE_WRITE_ERROR
                ? "the answer is larger than " + std::to_string(kMaxAnswerBytes / 1024) + " KiB"
                : std::string(curl_easy_strerror(code));
        response.body.clear();
    }
    curl_slist_free_all(headers);
    return response;
}

}  // namespace platform

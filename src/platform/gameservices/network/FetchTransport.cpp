/*
 * Runs one browser fetch at a time and keeps the other requests queued behind it. StartNext packs
 * the front request into an InFlight on the heap, which owns the strings the fetch points to; the
 * success or error callback leads to Finish, which reads the answer, calls the completion and then
 * lets the transport start the next one. busy_ stays set from a start until OnFinished.
 */
#include "platform/gameservices/network/FetchTransport.h"

#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

namespace platform {

struct FetchTransport::InFlight {
    std::shared_ptr<FetchTransport*> owner;
    HttpRequest request;
    Done done;
    std::string auth;
    std::vector<const char*> headers;
};

namespace {

void Finish(emscripten_fetch_t* fetch, bool answered) {
    auto* flight = static_cast<FetchTransport::InFlight*>(fetch->userData);
    HttpResponse response;
    // Status 0 is the browser's word for "no answer" (refused, offline, CORS).
    if (answered || fetch->status != 0) {
        response.status = fetch->status;
        // Copied before the close below, which frees the fetch and its data.
        response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    } else {
        response.error = fetch->statusText[0] ? fetch->statusText : "the server did not answer";
    }
    emscripten_fetch_close(fetch);
    // Takes back the ownership StartNext released, so the flight is freed when this function ends,
    // after its completion has run.
    std::unique_ptr<FetchTransport::InFlight> owned(flight);
    if (owned->done)
        owned->done(std::move(response));
    // Looked at only after the completion, which may have destroyed the transport; the owner is
    // then null and nothing more is started.
    if (FetchTransport* t = *owned->owner)
        t->OnFinished();
}

void OnSuccess(emscripten_fetch_t* fetch) {
    Finish(fetch, true);
}
void OnError(emscripten_fetch_t* fetch) {
    Finish(fetch, false);
}

}  // namespace

FetchTransport::FetchTransport(std::string baseUrl)
    : baseUrl_(std::move(baseUrl)), self_(std::make_shared<FetchTransport*>(this)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/')
        baseUrl_.pop_back();
}

FetchTransport::~FetchTransport() {
    *self_ = nullptr;
}

void FetchTransport::Send(HttpRequest request, Done done) {
    queue_.emplace_back(std::move(request), std::move(done));
    // Starts at once when idle. A Send from inside a completion finds busy_ still set and only
    // queues.
    StartNext();
}

void FetchTransport::OnFinished() {
    busy_ = false;
    StartNext();
}

void FetchTransport::StartNext() {
    if (busy_ || queue_.empty())
        return;
    busy_ = true;
    auto flight = std::make_unique<InFlight>();
    flight->owner = self_;
    flight->request = std::move(queue_.front().first);
    flight->done = std::move(queue_.front().second);
    queue_.pop_front();
    flight->headers = {"Accept", "application/json"};
    if (flight->request.method == "POST") {
        flight->headers.push_back("Content-Type");
        flight->headers.push_back("application/json");
    }
    if (!flight->request.token.empty()) {
        flight->auth = "Bearer " + flight->request.token;
        flight->headers.push_back("Authorization");
        // The pointer stays valid because auth is complete by now and the flight itself never
        // moves.
        flight->headers.push_back(flight->auth.c_str());
    }
    // Emscripten reads names and values in turn up to this null pointer.
    flight->headers.push_back(nullptr);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The init call zeroed the struct, so leaving out the last byte keeps the method terminated.
    std::strncpy(attr.requestMethod, flight->request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = flight->headers.data();
    if (flight->request.method == "POST") {
        attr.requestData = flight->request.body.data();
        attr.requestDataSize = flight->request.body.size();
    }
    attr.timeoutMSecs = 15000;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.userData = flight.get();
    const std::string url = baseUrl_ + flight->request.path;
    // From here the callbacks own the flight; released before the call, so that it can never be
    // freed twice.
    flight.release();
    emscripten_fetch(&attr, url.c_str());
}

}  // namespace platform

#endif  // __EMSCRIPTEN__

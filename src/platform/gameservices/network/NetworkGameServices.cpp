/*
 * Works through a queue of HTTP jobs and an outbox of reports kept on disk, with one request under
 * way at a time. Each frame the Pump routine has Deliver take the answers the transport left in
 * the inbox and OnAnswer pass each to the front job; then StartNext sends a sign-in, the next job
 * or the oldest report. Completions may come from any thread, so they only touch the inbox, under
 * its lock. A report leaves the outbox when the server accepts it or refuses it for good; after
 * other failures it stays and is tried again later.
 */
#include "platform/gameservices/network/NetworkGameServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "platform/gameservices/PlayerName.h"
#include "platform/gameservices/ServiceId.h"
#include "platform/store/AtomicFile.h"

namespace platform {

namespace {

using nlohmann::json;

constexpr const char* kPumpRoutine = "GameServicesPump";

// Hex digits from the operating system's randomness: a device secret must not follow from a
// seed, and two devices started alike must not make the same player.
std::string RandomHex(size_t digits) {
    std::random_device device;
    std::string out;
    constexpr char kHex[] = "0123456789abcdef";
    while (out.size() < digits) {
        const uint32_t r = device();
        // Each 32-bit draw gives up to eight digits, lowest four bits first; 12 digits take two
        // draws and leave half of the second unused.
        for (int i = 0; i < 8 && out.size() < digits; ++i)
            out.push_back(kHex[(r >> (4 * i)) & 0xf]);
    }
    return out;
}

// The reason of a refusal: the server's own words when it gave them.
std::string ReasonOf(const HttpResponse& r) {
    if (r.status == 0)
        return fmt::format("the game service cannot be reached: {}", r.error);
    // With false as third argument a parse error gives a discarded value instead of an exception.
    // That is no object, so an HTML error page falls through to the plain status.
    const json body = json::parse(r.body, nullptr, false);
    if (body.is_object() && body.contains("reason") && body["reason"].is_string())
        return fmt::format("the game service refused ({}): {}", r.status,
                           body["reason"].get<std::string>());
    return fmt::format("the game service answered {}", r.status);
}

// Worth sending again later: no answer, the server busy or failing, or not yet signed in.
bool IsTransient(const HttpResponse& r) {
    // Status 0 also covers a failed sign-in, because OnAnswer gives the waiting job a response
    // without a status. Other codes, such as 400 or 404, would fail the same way again.
    return r.status == 0 || r.status == 401 || r.status == 429 || r.status >= 500;
}

std::string UrlPart(const std::string& id) {
    // Ids hold only letters, digits and ". _ - :", all safe in a path as they stand.
    return id;
}

// The highest score or rank taken from an answer: whole numbers a JSON number holds exactly.
constexpr int64_t kMostWhole = int64_t{1} << 53;

// `o[key]` as a whole number from `least` to kMostWhole; nullopt for anything else (text, a
// fraction, a number past the range, missing). `o` must be an object.
std::optional<int64_t> Whole(const json& o, const char* key, int64_t least) {
    const auto it = o.find(key);
    // A number written as 5.0 is a float to the parser and is refused too, although it is whole.
    if (it == o.end() || !it->is_number_integer())
        return std::nullopt;
    // Must come before the signed read below: an unsigned number above the int64_t range would be
    // changed by the conversion.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(kMostWhole))
        return std::nullopt;
    const int64_t v = it->get<int64_t>();
    return v >= least && v <= kMostWhole ? std::optional<int64_t>(v) : std::nullopt;
}

bool IsId(const json& v) {
    return v.is_string() && ServiceId::Check(v.get<std::string>(), "id").empty();
}

// One row of a board answer, or nullopt when it is not the server's shape. A name that breaks
// the name rule is shown as none rather than drawn.
std::optional<LeaderboardScore> BoardRow(const json& row) {
    // The null default makes a missing key fail the type test just like a wrong type. The object
    // test comes first because value() throws on anything else.
    if (!row.is_object() || !IsId(row.value("playerId", json())) ||
        !row.value("name", json()).is_string())
        return std::nullopt;
    const auto score = Whole(row, "score", 0);
    const auto rank = Whole(row, "rank", 1);
    if (!score || !rank)
        return std::nullopt;
    LeaderboardScore s;
    s.player.id = row["playerId"].get<std::string>();
    const std::string name = row["name"].get<std::string>();
    if (PlayerName::Find(name) == PlayerName::Fault::None)
        s.player.alias = name;
    s.value = *score;
    s.rank = *rank;
    return s;
}

// An outbox entry this version can send: a score or an achievement with sound ids.
bool IsSendable(const json& e) {
    // SendOutboxHead reads these fields with typed defaults, and value() throws when a key is
    // present with another type. Checking entries from disk here keeps that from happening later,
    // in the middle of a frame.
    if (!e.is_object() || !IsId(e.value("reportId", json())))
        return false;
    const json kind = e.value("kind", json());
    if (kind == "score")
        return IsId(e.value("board", json())) && e.value("score", json()).is_number_integer();
    if (kind == "achievement")
        return IsId(e.value("id", json())) && e.value("percent", json()).is_number();
    return false;
}

// A device secret the server takes (docs/server.md): 32 to 128 letters, digits, - or _.
bool IsDeviceSecret(const json& v) {
    if (!v.is_string())
        return false;
    const std::string s = v.get<std::string>();
    return s.size() >= 32 && s.size() <= 128 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
           });
}

}  // namespace

NetworkGameServices::NetworkGameServices(engine::Engine& engine, NetworkGameServicesOptions options,
                                         std::unique_ptr<HttpTransport> transport,
                                         const Localization* localization)
    : engine_(engine),
      options_(std::move(options)),
      screens_(engine, localization),
      launchTag_(RandomHex(12)),
      transport_(std::move(transport)) {
    // Reports of earlier launches are loaded before the pump starts; they wait there until the
    // player is signed in.
    LoadOutbox();
    engine_.routines().Start(this, kPumpRoutine, Pump());
}

NetworkGameServices::~NetworkGameServices() {
    // Goes first, while the inbox and its mutex still exist: completions write to them, and
    // CurlTransport's destructor waits for its worker to end. The routines and delayed calls
    // stopped next hold `this` as well.
    transport_.reset();
    engine_.routines().StopAll(this);
    engine_.routines().CancelAllInvokes(this);
}

double NetworkGameServices::RealNow() const {
    return engine_.time().unscaledTime;
}

engine::Routine NetworkGameServices::Pump() {
    for (;;) {
        // Delivering first clears busy_, so the next request can leave in the same frame as the
        // last answer arrives.
        Deliver();
        StartNext();
        co_await engine::NextFrame();
    }
}

void NetworkGameServices::Deliver() {
    std::vector<HttpResponse> arrived;
    {
        std::lock_guard<std::mutex> lock(inboxMutex_);
        // Swapped out under the lock and handled after it, so callbacks run without the lock and a
        // transport thread never waits for them.
        arrived.swap(inbox_);
    }
    for (HttpResponse& r : arrived)
        OnAnswer(std::move(r));
}

// Blocks until an answer lies in the inbox or the time is up, but does not handle it: that is left
// to the next Deliver. With no request under way it returns at once, since nothing could arrive.
void NetworkGameServices::WaitForAnswer(double seconds) {
    if (!busy_)
        return;
    std::unique_lock<std::mutex> lock(inboxMutex_);
    inboxReady_.wait_for(lock, std::chrono::duration<double>(seconds),
                         [this] { return !inbox_.empty(); });
}

void NetworkGameServices::Send(HttpRequest request) {
    // Cleared again in OnAnswer, not in the completion, which may run on another thread and so
    // only files the answer and signals.
    busy_ = true;
    transport_->Send(std::move(request), [this](HttpResponse r) {
        {
            std::lock_guard<std::mutex> lock(inboxMutex_);
            inbox_.push_back(std::move(r));
        }
        inboxReady_.notify_all();
    });
}

void NetworkGameServices::StartNext() {
    if (busy_)
        return;
    // The outbox gets a turn only when no job waits, so a requested board goes ahead of stored
    // reports. retryAt_ holds the head back after a failure, and outboxInFlight_ keeps it from
    // being queued twice.
    if (jobs_.empty() && !outbox_.empty() && !outboxInFlight_ && signedIn_ && RealNow() >= retryAt_)
        SendOutboxHead();
    if (jobs_.empty())
        return;
    Job& job = jobs_.front();
    // The job stays at the front while a sign-in goes out in its place; once the token is there,
    // the next call sends the job itself.
    if (job.needsToken && token_.empty()) {
        LoadIdentity();
        signingIn_ = true;
        // The replace handler puts U+FFFD for bytes of the name that are not UTF-8, where a plain
        // dump would throw.
        Send(
            {"POST",
             "/v1/signin",
             json{{"playerId", playerId_}, {"secret", secret_}, {"name", options_.localPlayerAlias}}
                 .dump(-1, ' ', false, json::error_handler_t::replace),
             {}});
        return;
    }
    // A copy, because the job stays queued until its answer and may be sent again after a 401. The
    // token is set on the copy, so the second try picks up the new one.
    HttpRequest request = job.request;
    request.token = job.needsToken ? token_ : std::string();
    Send(std::move(request));
}

void NetworkGameServices::OnAnswer(HttpResponse response) {
    busy_ = false;
    if (jobs_.empty())
        return;
    // This answer belongs to the sign-in; the job at the front has not been sent yet.
    if (signingIn_) {
        signingIn_ = false;
        const json body = json::parse(response.body, nullptr, false);
        if (response.status == 200 && body.is_object() && body.value("token", json()).is_string()) {
            token_ = body["token"].get<std::string>();
            return;  // the job at the front goes next
        }
        // The job did not get its turn: it fails as if the server had not answered.
        HttpResponse failed;
        // The status stays 0, so a report counts as not answered and is kept, even when the server
        // did answer the sign-in with a refusal.
        failed.error = "the sign-in failed: " + ReasonOf(response);
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        if (job.done)
            job.done(failed);
        return;
    }
    // Taken off the queue before its callback runs, since the callback may queue further jobs.
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // `retried` allows this once per job: a second 401 goes to the callback like any other answer,
    // so a server that keeps refusing causes no endless loop.
    if (response.status == 401 && job.needsToken && !job.retried) {
        // The token expired or the server's secret changed: sign in again, then once more.
        token_.clear();
        job.retried = true;
        jobs_.push_front(std::move(job));
        return;
    }
    if (job.done)
        job.done(response);
}

// ---- The player -------------------------------------------------------------------------

void NetworkGameServices::LoadIdentity() {
    // The identity is settled once per launch, so both Authenticate and StartNext may call this.
    if (!playerId_.empty())
        return;
    const std::string path = (options_.dataDir / NetworkGameServicesOptions::kPlayerFile).string();
    if (auto text = AtomicFile::ReadAll(path)) {
        const json j = json::parse(*text, nullptr, false);
        // An id or secret the server would refuse would keep every report waiting forever.
        if (j.is_object() && IsId(j.value("playerId", json())) &&
            IsDeviceSecret(j.value("secret", json()))) {
            playerId_ = j["playerId"].get<std::string>();
            secret_ = j["secret"].get<std::string>();
            return;
        }
        engine_.log().Warning("{}: unreadable; this device starts a new player", path);
    }
    // "p:" and 16 digits make an id of 18 characters, and the secret has 48; both pass the checks
    // above when the next launch reads them back.
    playerId_ = "p:" + RandomHex(16);
    secret_ = RandomHex(48);
    // If the write fails, the new pair still serves for this launch; the listener is told only of
    // writes that succeeded.
    if (AtomicFile::WriteAtomically(path, json{{"playerId", playerId_}, {"secret", secret_}}.dump(),
                                    engine_.log()) &&
        writeListener_)
        writeListener_();
}

GamePlayer NetworkGameServices::LocalPlayer() const {
    // playerId_ may already be set while nobody is signed in, before the delayed part of
    // Authenticate has run or after a SignOut, so signedIn_ decides.
    if (!signedIn_)
        return {};
    return {playerId_, options_.localPlayerAlias};
}

void NetworkGameServices::Authenticate(Done done) {
    // The device's own player is signed in at once; the server learns of it with the first
    // request, so a game started offline keeps its reports for later.
    LoadIdentity();
    engine_.routines().Invoke(
        this, "GameServices", 0.0,
        [this, done = std::move(done)] {
            // Set in the same step that calls `done`: until a first sign-in gets here, LocalPlayer
            // is empty and reports are refused.
            signedIn_ = true;
            if (done)
                done(true, {});
        },
        engine::TimeKind::Real);
}

void NetworkGameServices::SignOut(Done done) {
    engine_.routines().Invoke(
        this, "GameServices", 0.0,
        [this, done = std::move(done)] {
            // The id, the secret and the outbox are kept: a later Authenticate brings back the
            // same player, and stored reports wait until then.
            signedIn_ = false;
            token_.clear();
            if (done)
                done(true, {});
        },
        engine::TimeKind::Real);
}

// ---- Boards -----------------------------------------------------------------------------

void NetworkGameServices::LoadScores(const Leaderboard& board,
                                     std::function<void(const LeaderboardLoadResult&)> done) {
    if (!signedIn_) {
        engine_.routines().Invoke(
            this, "GameServices", 0.0,
            [done = std::move(done)] {
                LeaderboardLoadResult r;
                r.error = "the local player is not signed in";
                if (done)
                    done(r);
            },
            engine::TimeKind::Real);
        return;
    }
    Job job;
    job.request.path = fmt::format("/v1/boards/{}?scope={}&top={}", UrlPart(board.id),
                                   board.timeScope == LeaderboardTimeScope::Week ? "week" : "all",
                                   std::max(1, board.maxResults));
    // The same bound as in the request, held by value because `board` may be gone when the answer
    // comes. It also trims an answer with more rows than asked for; a maxResults of 0 or less
    // counts as 1.
    const size_t most = static_cast<size_t>(std::max(1, board.maxResults));
    job.done = [this, most, done = std::move(done)](const HttpResponse& r) {
        LeaderboardLoadResult result;
        // Refers to locals of this one call and is not kept beyond it. Each use returns straight
        // away, so `done` runs once per answer.
        auto fail = [&result, &done](std::string why) {
            result.error = std::move(why);
            if (done)
                done(result);
        };
        const json body = json::parse(r.body, nullptr, false);
        // Tested before the body's shape, so an error page is reported with its status and not as
        // malformed.
        if (r.status != 200)
            return fail(ReasonOf(r));
        constexpr const char* kMalformed = "the game service's answer is malformed";
        if (!body.is_object() || !body.value("top", json()).is_array())
            return fail(kMalformed);
        // The whole answer or nothing: a bad row makes the rest doubtful too.
        std::vector<LeaderboardScore> scores;
        for (const json& row : body["top"]) {
            std::optional<LeaderboardScore> s = BoardRow(row);
            if (!s)
                return fail(kMalformed);
            // Rows past the limit are dropped only after BoardRow has checked them, so a bad one
            // there still fails the answer.
            if (scores.size() < most)
                scores.push_back(std::move(*s));
        }
        // Missing or null leaves localPlayerScore unset; anything else that is not an object fails
        // the whole answer.
        const json me = body.value("me", json());
        if (me.is_object()) {
            const auto score = Whole(me, "score", 0);
            const auto rank = Whole(me, "rank", 1);
            if (!score || !rank)
                return fail(kMalformed);
            LeaderboardScore own;
            // Id and name come from this device; only the score and rank are taken from the
            // answer.
            own.player = {playerId_, options_.localPlayerAlias};
            own.value = *score;
            own.rank = *rank;
            result.localPlayerScore = own;
        } else if (!me.is_null()) {
            return fail(kMalformed);
        }
        result.scores = std::move(scores);
        if (done)
            done(result);
    };
    // Only queued here; the pump sends it once the jobs before it are done.
    jobs_.push_back(std::move(job));
}

void NetworkGameServices::ShowLeaderboard(const std::string& leaderboardId,
                                          LeaderboardTimeScope scope,
                                          std::function<void()> closed) {
    Leaderboard board{leaderboardId, LeaderboardUserScope::Global, scope,
                      GameServicesScreens::kLeaderboardRows};
    LoadScores(board, [this, scope, closed = std::move(closed)](const LeaderboardLoadResult& r) {
        if (!r.error.empty())
            engine_.log().Warning("the leaderboard could not be loaded: {}", r.error);
        // Opened after a failure too: the result then carries its error and no scores.
        screens_.ShowLeaderboard(scope, r, closed);
    });
}

// ---- Reports and the outbox -------------------------------------------------------------

void NetworkGameServices::LoadOutbox() {
    const std::string path = (options_.dataDir / NetworkGameServicesOptions::kOutboxFile).string();
    auto text = AtomicFile::ReadAll(path);
    if (!text)
        return;
    const json j = json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.value("reports", json()).is_array()) {
        engine_.log().Warning("{}: unreadable; its reports are lost", path);
        return;
    }
    // Each id carries the launch's tag, so a lost count cannot repeat an id sent before.
    nextReport_ = Whole(j, "next", 1).value_or(1);
    size_t dropped = 0;
    for (const json& entry : j["reports"]) {
        // A loaded entry has no completion, as the caller who reported it belonged to an earlier
        // launch.
        if (IsSendable(entry))
            outbox_.push_back({entry, {}});
        else
            ++dropped;
    }
    if (dropped > 0)
        engine_.log().Warning("{}: {} damaged reports dropped", path, dropped);
}

// Writes the whole outbox anew at each change. Completions cannot be stored, so only the entries
// go to disk, with the counter that numbers the next report.
void NetworkGameServices::SaveOutbox() {
    json reports = json::array();
    for (const Outgoing& o : outbox_)
        reports.push_back(o.entry);
    const std::string path = (options_.dataDir / NetworkGameServicesOptions::kOutboxFile).string();
    if (AtomicFile::WriteAtomically(path, json{{"next", nextReport_}, {"reports", reports}}.dump(),
                                    engine_.log()) &&
        writeListener_)
        writeListener_();
}

void NetworkGameServices::Enqueue(json entry, Done done) {
    // Counter and launch tag give an id such as r7.0123456789ab. It is stored with the entry, so a
    // score sent again, even by a later launch, carries the same id.
    entry["reportId"] = fmt::format("r{}.{}", nextReport_++, launchTag_);
    outbox_.push_back({std::move(entry), std::move(done)});
    // Saved before anything is sent, so the report is still there if the game ends before the
    // answer comes.
    SaveOutbox();
    // A new report tries at once: the server may well be back.
    retryAt_ = 0.0;
}

void NetworkGameServices::ReportScore(const std::string& leaderboardId, int64_t score,
                                      engine::DateTime, Done done) {
    // A report made while signed out is refused, not stored for later.
    if (!signedIn_) {
        engine_.routines().Invoke(
            this, "GameServices", 0.0,
            [done = std::move(done)] {
                if (done)
                    done(false, "the local player is not signed in");
            },
            engine::TimeKind::Real);
        return;
    }
    // The server keeps the time of a score by its own clock; the device's is not trusted.
    Enqueue({{"kind", "score"}, {"board", leaderboardId}, {"score", score}}, std::move(done));
}

void NetworkGameServices::ReportAchievement(const Achievement& achievement, Done done) {
    const double percent = std::clamp(achievement.percentComplete, 0.0, 100.0);
    // CreateAchievement serves here as the test for a known id. Being signed out is named first
    // when both reasons hold.
    if (!signedIn_ || !CreateAchievement(achievement.id)) {
        const std::string why = signedIn_ ? fmt::format("no achievement \"{}\"", achievement.id)
                                          : std::string("the local player is not signed in");
        engine_.routines().Invoke(
            this, "GameServices", 0.0,
            [why, done = std::move(done)] {
                if (done)
                    done(false, why);
            },
            engine::TimeKind::Real);
        return;
    }
    // As a phone's service does, the first completion shows its notice at once, also while the
    // report waits in the outbox for the server.
    if ((percent >= 100.0 || achievement.completed) && !KnownCompleted(achievement.id)) {
        // Remembered without waiting for the server, so a second report of the same achievement
        // shows no second notice.
        knownCompleted_.push_back(achievement.id);
        screens_.AnnounceCompleted(achievement.id);
    }
    Enqueue({{"kind", "achievement"}, {"id", achievement.id}, {"percent", percent}},
            std::move(done));
}

// The list is filled by completions reported here and by those in the server's own list, so an
// achievement earned in an earlier launch is not announced again once LoadAchievements has
// succeeded.
bool NetworkGameServices::KnownCompleted(const std::string& id) const {
    return std::find(knownCompleted_.begin(), knownCompleted_.end(), id) != knownCompleted_.end();
}

// Builds a job from the oldest report but leaves the entry in the outbox; OnOutboxAnswer decides
// whether it goes. As only the head is ever sent, reports reach the server in the order they were
// made.
void NetworkGameServices::SendOutboxHead() {
    const json& e = outbox_.front().entry;
    Job job;
    job.request.method = "POST";
    if (e.value("kind", "") == "achievement") {
        job.request.path = "/v1/achievements/" + UrlPart(e.value("id", ""));
        job.request.body = json{{"percent", e.value("percent", 0.0)}}.dump();
    } else {
        job.request.path = "/v1/boards/" + UrlPart(e.value("board", "")) + "/scores";
        job.request.body =
            json{{"score", e.value("score", int64_t{0})}, {"reportId", e.value("reportId", "")}}
                .dump();
    }
    job.done = [this](const HttpResponse& r) { OnOutboxAnswer(r); };
    // Stays set until OnOutboxAnswer, through a sign-in or a retry after a 401 as well.
    outboxInFlight_ = true;
    jobs_.push_back(std::move(job));
}

void NetworkGameServices::OnOutboxAnswer(const HttpResponse& r) {
    outboxInFlight_ = false;
    if (outbox_.empty())
        return;
    Outgoing& head = outbox_.front();
    // The caller hears of the first outcome only, whatever it is. If the report is kept, its later
    // tries end without a call.
    Done done = std::move(head.done);
    // A moved-from std::function need not be empty, so it is cleared by hand lest a later answer
    // call it again.
    head.done = {};
    if (r.status >= 200 && r.status < 300) {
        // `head` refers to the removed entry from here on; `done` was moved out before and stays
        // usable.
        outbox_.pop_front();
        SaveOutbox();
        // The server is answering again, so the delay starts small next time and the next stored
        // report may go at once.
        retryDelay_ = kFirstRetrySeconds;
        retryAt_ = 0.0;
        if (done)
            done(true, {});
        return;
    }
    const std::string why = ReasonOf(r);
    if (IsTransient(r)) {
        // The longer of the own delay and the server's Retry-After counts: with 4 and 30 the wait
        // is 30 seconds. The own delay then doubles to 8, or to kLastRetrySeconds if that is less.
        retryAt_ = RealNow() + std::max<double>(retryDelay_, r.retryAfterSeconds);
        // Only an accepted report sets this back. A new report clears retryAt_ but not the delay,
        // so if its early try fails, the waits go on growing.
        retryDelay_ = std::min(retryDelay_ * 2.0, kLastRetrySeconds);
        if (done)
            done(false, why + "; kept to send later");
        return;
    }
    // Sending it again would not help, and keeping it would block every report behind it, because
    // only the head is sent.
    engine_.log().Warning("a report was refused and dropped: {}", why);
    outbox_.pop_front();
    SaveOutbox();
    if (done)
        done(false, why);
}

// ---- Achievements -----------------------------------------------------------------------

std::optional<Achievement> NetworkGameServices::CreateAchievement(const std::string& id) const {
    const auto& ids = options_.achievementIds;
    // An empty list of ids sets no restriction: then any id but the empty one is accepted.
    if (id.empty() || (!ids.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()))
        return std::nullopt;
    return Achievement{id};
}

void NetworkGameServices::LoadAchievements(
    std::function<void(const std::optional<std::vector<Achievement>>&)> done) {
    if (!signedIn_) {
        engine_.routines().Invoke(
            this, "GameServices", 0.0,
            [done = std::move(done)] {
                if (done)
                    done(std::nullopt);
            },
            engine::TimeKind::Real);
        return;
    }
    Job job;
    job.request.path = "/v1/achievements";
    job.done = [this, done = std::move(done)](const HttpResponse& r) {
        const json body = json::parse(r.body, nullptr, false);
        if (r.status != 200 || !body.is_object() ||
            !body.value("achievements", json()).is_array()) {
            if (done)
                done(std::nullopt);
            return;
        }
        std::vector<Achievement> list;
        for (const json& a : body["achievements"]) {
            // A missing `completed` counts as false. A row that is no object gets null instead,
            // since value() would throw on it, and the test below refuses it.
            const json completed = a.is_object() ? a.value("completed", json(false)) : json();
            if (!a.is_object() || !IsId(a.value("id", json())) ||
                !a.value("percent", json()).is_number() || !completed.is_boolean()) {
                // One bad row discards the list read so far, so the caller gets all achievements
                // or none.
                if (done)
                    done(std::nullopt);
                return;
            }
            list.push_back({a["id"].get<std::string>(), completed.get<bool>(),
                            std::clamp(a["percent"].get<double>(), 0.0, 100.0)});
        }
        // Only a list taken whole teaches which are completed.
        for (const Achievement& a : list)
            if (a.completed && !KnownCompleted(a.id))
                knownCompleted_.push_back(a.id);
        if (done)
            done(list);
    };
    jobs_.push_back(std::move(job));
}

void NetworkGameServices::ShowAchievements(std::function<void()> closed) {
    LoadAchievements(
        [this, closed = std::move(closed)](const std::optional<std::vector<Achievement>>& list) {
            // A failed load is shown as an empty list, so the screen opens and receives `closed`
            // either way.
            screens_.ShowAchievements(list.value_or(std::vector<Achievement>{}), closed);
        });
}

}  // namespace platform

#include "platform/gameservices/network/NetworkGameServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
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
        for (int i = 0; i < 8 && out.size() < digits; ++i)
            out.push_back(kHex[(r >> (4 * i)) & 0xf]);
    }
    return out;
}

// The reason of a refusal: the server's own words when it gave them.
std::string ReasonOf(const HttpResponse& r) {
    if (r.status == 0)
        return fmt::format("the game service cannot be reached: {}", r.error);
    const json body = json::parse(r.body, nullptr, false);
    if (body.is_object() && body.contains("reason") && body["reason"].is_string())
        return fmt::format("the game service refused ({}): {}", r.status,
                           body["reason"].get<std::string>());
    return fmt::format("the game service answered {}", r.status);
}

// Worth sending again later: no answer, the server busy or failing, or not yet signed in.
bool IsTransient(const HttpResponse& r) {
    return r.status == 0 || r.status == 401 || r.status == 429 || r.status >= 500;
}

std::string UrlPart(const std::string& id) {
    // Ids hold only letters, digits and ". _ - :", all safe in a path as they stand.
    return id;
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
    LoadOutbox();
    engine_.routines().Start(this, kPumpRoutine, Pump());
}

NetworkGameServices::~NetworkGameServices() {
    transport_.reset();
    engine_.routines().StopAll(this);
    engine_.routines().CancelAllInvokes(this);
}

double NetworkGameServices::RealNow() const {
    return engine_.time().unscaledTime;
}

engine::Routine NetworkGameServices::Pump() {
    for (;;) {
        Deliver();
        StartNext();
        co_await engine::NextFrame();
    }
}

void NetworkGameServices::Deliver() {
    std::vector<HttpResponse> arrived;
    {
        std::lock_guard<std::mutex> lock(inboxMutex_);
        arrived.swap(inbox_);
    }
    for (HttpResponse& r : arrived)
        OnAnswer(std::move(r));
}

void NetworkGameServices::WaitForAnswer(double seconds) {
    if (!busy_)
        return;
    std::unique_lock<std::mutex> lock(inboxMutex_);
    inboxReady_.wait_for(lock, std::chrono::duration<double>(seconds),
                         [this] { return !inbox_.empty(); });
}

void NetworkGameServices::Send(HttpRequest request) {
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
    if (jobs_.empty() && !outbox_.empty() && !outboxInFlight_ && signedIn_ && RealNow() >= retryAt_)
        SendOutboxHead();
    if (jobs_.empty())
        return;
    Job& job = jobs_.front();
    if (job.needsToken && token_.empty()) {
        LoadIdentity();
        signingIn_ = true;
        Send(
            {"POST",
             "/v1/signin",
             json{{"playerId", playerId_}, {"secret", secret_}, {"name", options_.localPlayerAlias}}
                 .dump(-1, ' ', false, json::error_handler_t::replace),
             {}});
        return;
    }
    HttpRequest request = job.request;
    request.token = job.needsToken ? token_ : std::string();
    Send(std::move(request));
}

void NetworkGameServices::OnAnswer(HttpResponse response) {
    busy_ = false;
    if (jobs_.empty())
        return;
    if (signingIn_) {
        signingIn_ = false;
        const json body = json::parse(response.body, nullptr, false);
        if (response.status == 200 && body.is_object() && body.value("token", json()).is_string()) {
            token_ = body["token"].get<std::string>();
            return;  // the job at the front goes next
        }
        // The job did not get its turn: it fails as if the server had not answered.
        HttpResponse failed;
        failed.error = "the sign-in failed: " + ReasonOf(response);
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        if (job.done)
            job.done(failed);
        return;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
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
    if (!playerId_.empty())
        return;
    const std::string path = (options_.dataDir / NetworkGameServicesOptions::kPlayerFile).string();
    if (auto text = AtomicFile::ReadAll(path)) {
        const json j = json::parse(*text, nullptr, false);
        if (j.is_object() && j.value("playerId", json()).is_string() &&
            j.value("secret", json()).is_string()) {
            playerId_ = j["playerId"].get<std::string>();
            secret_ = j["secret"].get<std::string>();
            return;
        }
        engine_.log().Warning("{}: unreadable; this device starts a new player", path);
    }
    playerId_ = "p:" + RandomHex(16);
    secret_ = RandomHex(48);
    if (AtomicFile::WriteAtomically(path, json{{"playerId", playerId_}, {"secret", secret_}}.dump(),
                                    engine_.log()) &&
        writeListener_)
        writeListener_();
}

GamePlayer NetworkGameServices::LocalPlayer() const {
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
    job.done = [this, done = std::move(done)](const HttpResponse& r) {
        LeaderboardLoadResult result;
        const json body = json::parse(r.body, nullptr, false);
        if (r.status != 200 || !body.is_object() || !body.value("top", json()).is_array()) {
            result.error = r.status == 200 ? "the game service's answer is malformed" : ReasonOf(r);
            if (done)
                done(result);
            return;
        }
        std::vector<LeaderboardScore> scores;
        for (const json& row : body["top"]) {
            LeaderboardScore s;
            s.player.id = row.value("playerId", "");
            s.player.alias = row.value("name", "");
            s.value = row.value("score", int64_t{0});
            s.rank = row.value("rank", int64_t{0});
            scores.push_back(std::move(s));
        }
        result.scores = std::move(scores);
        if (body.value("me", json()).is_object()) {
            LeaderboardScore own;
            own.player = {playerId_, options_.localPlayerAlias};
            own.value = body["me"].value("score", int64_t{0});
            own.rank = body["me"].value("rank", int64_t{0});
            result.localPlayerScore = own;
        }
        if (done)
            done(result);
    };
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
    nextReport_ = std::max<int64_t>(1, j.value("next", int64_t{1}));
    for (const json& entry : j["reports"])
        if (entry.is_object())
            outbox_.push_back({entry, {}});
}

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
    entry["reportId"] = fmt::format("r{}.{}", nextReport_++, launchTag_);
    outbox_.push_back({std::move(entry), std::move(done)});
    SaveOutbox();
    // A new report tries at once: the server may well be back.
    retryAt_ = 0.0;
}

void NetworkGameServices::ReportScore(const std::string& leaderboardId, int64_t score,
                                      engine::DateTime, Done done) {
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
        knownCompleted_.push_back(achievement.id);
        screens_.AnnounceCompleted(achievement.id);
    }
    Enqueue({{"kind", "achievement"}, {"id", achievement.id}, {"percent", percent}},
            std::move(done));
}

bool NetworkGameServices::KnownCompleted(const std::string& id) const {
    return std::find(knownCompleted_.begin(), knownCompleted_.end(), id) != knownCompleted_.end();
}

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
    outboxInFlight_ = true;
    jobs_.push_back(std::move(job));
}

void NetworkGameServices::OnOutboxAnswer(const HttpResponse& r) {
    outboxInFlight_ = false;
    if (outbox_.empty())
        return;
    Outgoing& head = outbox_.front();
    Done done = std::move(head.done);
    head.done = {};
    if (r.status >= 200 && r.status < 300) {
        outbox_.pop_front();
        SaveOutbox();
        retryDelay_ = kFirstRetrySeconds;
        retryAt_ = 0.0;
        if (done)
            done(true, {});
        return;
    }
    const std::string why = ReasonOf(r);
    if (IsTransient(r)) {
        retryAt_ = RealNow() + std::max<double>(retryDelay_, r.retryAfterSeconds);
        retryDelay_ = std::min(retryDelay_ * 2.0, kLastRetrySeconds);
        if (done)
            done(false, why + "; kept to send later");
        return;
    }
    engine_.log().Warning("a report was refused and dropped: {}", why);
    outbox_.pop_front();
    SaveOutbox();
    if (done)
        done(false, why);
}

// ---- Achievements -----------------------------------------------------------------------

std::optional<Achievement> NetworkGameServices::CreateAchievement(const std::string& id) const {
    const auto& ids = options_.achievementIds;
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
            list.push_back(
                {a.value("id", ""), a.value("completed", false), a.value("percent", 0.0)});
            if (list.back().completed && !KnownCompleted(list.back().id))
                knownCompleted_.push_back(list.back().id);
        }
        if (done)
            done(list);
    };
    jobs_.push_back(std::move(job));
}

void NetworkGameServices::ShowAchievements(std::function<void()> closed) {
    LoadAchievements(
        [this, closed = std::move(closed)](const std::optional<std::vector<Achievement>>& list) {
            screens_.ShowAchievements(list.value_or(std::vector<Achievement>{}), closed);
        });
}

}  // namespace platform

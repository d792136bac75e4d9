/*
 * Answers the game's sign-in, leaderboard and achievement requests as JSON over HTTP and keeps
 * their results in Redis. Route wraps these handlers in the same sequence: an optional admission
 * check, the token check, then the body parse, where a failing step has already answered and ends
 * the request. A Call carries the request, its parsed body and the signed-in player through those
 * steps. SignIn ties a player id to a device secret and issues the token that the other handlers
 * take the player from. Bind must come before Serve, which blocks while listening, and Stop ends
 * it from another thread.
 */
#include "server/GameServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/gameservices/PlayerName.h"
#include "platform/gameservices/ServiceId.h"
#include "server/BoundedHttpServer.h"
#include "server/RedisPool.h"
#include "server/ServerWeek.h"
#include "server/TokenSigner.h"

namespace server {

namespace {

using nlohmann::json;
using platform::PlayerName;
using platform::ServiceId;

// A device's secret: long enough not to be guessed, short enough to be cheap.
constexpr size_t kMinDeviceSecret = 32;
constexpr size_t kMaxDeviceSecret = 128;
// A report id is remembered this long: longer than any client keeps a report queued.
constexpr int64_t kReportIdSeconds = 30 * 86400;
// A report id's mark: seen and its change under way, then applied ("1", as it always was).
constexpr const char* kReportUnderWay = "applying";
constexpr const char* kReportApplied = "1";
// A weekly board is kept this long past its week, for late readers of the old week.
constexpr int64_t kWeekGraceSeconds = 3600;

// The set of all-time bests for a board. Callers check the id with KnowsBoard first, so a made-up
// id in a URL does not create keys.
std::string BoardKey(const std::string& board) {
    // The braces are the hash tag: a board's sets share one cluster slot.
    return "qb:board:{" + board + "}:all";
}
// Uses the same braces as BoardKey, so the commands of one report touch both sets in one slot. A
// new week gets a new key by its label, and the old set goes by its expiry.
std::string WeekKey(const std::string& board, int64_t weekStart) {
    return "qb:board:{" + board + "}:week:" + ServerWeek::Label(weekStart);
}
// The base of everything kept for one player. Callers append ":ach", ":done", ":rate:" or
// ":report:" after the braces, which leaves the hash tag, and so the slot, unchanged.
std::string PlayerKey(const std::string& id) {
    return "qb:player:{" + id + "}";
}
// Sign-ins counted per client address and minute of the server's clock.
std::string SignInRateKey(const std::string& address, int64_t minute) {
    return "qb:addr:{" + address + "}:signin:" + std::to_string(minute);
}
// A hash from player id to latest name, shared by all players, so that LoadBoard can name all its
// rows with one command.
constexpr const char* kNames = "qb:names";
// A plain counter of claimed player ids: the divisor of playersPercent.
constexpr const char* kPlayerCount = "qb:players";
// A hash from achievement id to the number of players who completed it.
constexpr const char* kAchievementsDone = "qb:achievements:done";

// Sorted-set scores come back as decimal text; ours are whole numbers.
int64_t ScoreOf(const RedisValue& v) {
    // Parsed as a floating number because Redis keeps scores as doubles and may print a large one
    // with an exponent. Whole numbers are exact there up to 2^53.
    double d = 0;
    const char* begin = v.text.data();
    const auto [end, ec] = std::from_chars(begin, begin + v.text.size(), d);
    (void)end;
    // Text that does not parse counts as 0 rather than failing the whole answer.
    return ec == std::errc() ? static_cast<int64_t>(std::llround(d)) : 0;
}

// Empty when `name` follows the game's name rule, else why not.
std::string NameFault(std::string_view name) {
    // TooLong leaves the switch for the return below, since its text is built from the limit.
    switch (PlayerName::Find(name)) {
        case PlayerName::Fault::None:
            return {};
        case PlayerName::Fault::Empty:
            return "the name is empty";
        case PlayerName::Fault::NotUtf8:
            return "the name is not UTF-8 text";
        case PlayerName::Fault::ControlCharacter:
            return "the name holds a control character";
        case PlayerName::Fault::TooLong:
            break;
    }
    return "the name is longer than " + std::to_string(PlayerName::kMaxLength) + " characters";
}

// Spelled out as ASCII ranges, so the locale has no say and a byte above 127 fails whether char is
// signed or not.
bool ValidSecretChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// The error code for a refusal that came without a body. Handlers that call Refuse choose their
// own, more exact codes.
const char* StatusCode(int status) {
    switch (status) {
        case 400:
            return "bad_request";
        case 401:
            return "unauthorized";
        case 403:
            return "forbidden";
        case 404:
            return "not_found";
        case 405:
            return "method_not_allowed";
        case 413:
            return "body_too_large";
        case 429:
            return "rate_limited";
        case 503:
            return "unavailable";
        default:
            return "error";
    }
}

// Statuses without a text of their own, such as 400, share the general one.
const char* StatusReason(int status) {
    switch (status) {
        case 404:
            return "no such resource";
        case 405:
            return "the method is not allowed here";
        case 413:
            return "the body is too large";
        default:
            return "the request was refused";
    }
}

// Turns the settings' whole seconds into the limits' milliseconds. requestBytes keeps its default
// of 128 KiB for line, headers and body together, so raising maxBodyBytes beyond that does not by
// itself let a larger request in.
BoundedHttpServer::Limits LimitsOf(const ServerSettings& s) {
    BoundedHttpServer::Limits limits;
    limits.workerThreads = s.workerThreads;
    limits.keepAlive = std::chrono::seconds(s.keepAliveSeconds);
    limits.keepAliveRequests = s.keepAliveRequests;
    limits.read = std::chrono::seconds(s.readTimeoutSeconds);
    limits.write = std::chrono::seconds(s.writeTimeoutSeconds);
    limits.queuedConnections = s.queuedConnections;
    return limits;
}

}  // namespace

// One request being answered: its parsed body, the signed-in player, and the way to refuse.
struct GameServer::Call {
    // References into httplib's own objects: a Call lives on the stack of one handler run and must
    // not be kept past it.
    const httplib::Request& req;
    httplib::Response& res;
    // An object once ParseBody has returned true; null on routes without a body.
    json body;
    // Set by Authenticate from the token. It stays empty during a sign-in, which has no token yet.
    std::string player;

    // Sets status and body together; a later call replaces the body of an earlier one. A 404
    // quotes the id from the URL, which is one way odd bytes reach this text.
    void Answer(const json& j, int status = 200) {
        res.status = status;
        // Text the request carried may be malformed; it is replaced, never a reason to fail.
        res.set_content(j.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
    }
    // Only writes the answer. The caller must still return, or the code after it would go on and
    // overwrite the refusal.
    void Refuse(int status, std::string code, std::string reason) {
        Answer(json{{"error", std::move(code)}, {"reason", std::move(reason)}}, status);
    }
    // The body as a JSON object; refuses and returns false otherwise.
    bool ParseBody() {
        // With exceptions off, malformed text gives a discarded value, which is not an object
        // either. One test thus covers broken JSON, an empty body, and valid JSON such as [1] or
        // 5.
        body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            Refuse(400, "bad_json", "the body is not a JSON object");
            return false;
        }
        return true;
    }
    // The store's own message goes to the log; the client gets a general text and a 503, which
    // tells it that trying again makes sense.
    void Unavailable(const std::string& why) {
        std::fprintf(stderr, "quillbop-server: redis: %s\n", why.c_str());
        Refuse(503, "unavailable", "the store cannot be reached; try again later");
    }
};

// Whole seconds since 1970, the unit in which tokens, rate minutes and weeks are counted. A clock
// passed in its place must use the same unit.
GameServer::Clock GameServer::SystemClock() {
    return [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
}

// Members are initialised in the order the class declares them, not the order written here.
// settings_ must therefore be declared before the members built from it, and proxyError_ before
// proxies_, whose parse writes to it.
GameServer::GameServer(ServerSettings settings, Clock clock)
    : settings_(std::move(settings)),
      clock_(std::move(clock)),
      redis_(std::make_unique<RedisPool>(settings_.redisHost, settings_.redisPort)),
      signer_(std::make_unique<TokenSigner>(settings_.secret)),
      proxies_(
          TrustedProxies::Parse(settings_.trustedProxies, &proxyError_).value_or(TrustedProxies{})),
      http_(std::make_unique<BoundedHttpServer>(LimitsOf(settings_))) {
    Route();
}

GameServer::~GameServer() {
    Stop();
}

// Returns the port actually bound, or -1 with the reason in *error, which must not be null.
int GameServer::Bind(std::string* error) {
    // A constructor has no result to report a bad proxy list with, so its error is kept until now.
    // Starting with the empty list instead would count clients behind a proxy under the proxy's
    // address.
    if (!proxyError_.empty()) {
        *error = proxyError_;
        return -1;
    }
    // Port 0 lets the system choose a free port, so the caller learns the number from the result.
    if (settings_.listenPort == 0) {
        const int port = http_->bind_to_any_port(settings_.listenHost);
        if (port <= 0)
            *error = "cannot listen on " + settings_.listenHost;
        return port > 0 ? port : -1;
    }
    if (!http_->bind_to_port(settings_.listenHost, settings_.listenPort)) {
        *error =
            "cannot listen on " + settings_.listenHost + ":" + std::to_string(settings_.listenPort);
        return -1;
    }
    return settings_.listenPort;
}

// Raises serving_ before it looks at stopped_, while Stop raises stopped_ before it looks at
// serving_, so whichever comes second sees the other. A stop that came first makes this return
// true without listening.
bool GameServer::Serve() {
    serving_ = true;
    const bool ok = stopped_ || http_->listen_after_bind();
    // Tells a waiting Stop that listening is over, also when it failed at once and is_running
    // never became true.
    finished_ = true;
    return ok;
}

// Can be called before, during or after Serve, and is called once more by the destructor. The wait
// below is capped at 2000 sleeps of a millisecond, about two seconds, so a Serve that never gets
// going cannot hold it forever.
void GameServer::Stop() {
    stopped_ = true;
    if (!http_)
        return;
    // A stop asked for while Serve is starting must wait until it listens, or it is lost.
    for (int i = 0; i < 2000 && serving_ && !finished_ && !http_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http_->stop();
}

// An exact comparison with the configured ids; handlers call it before they build a key from the
// URL.
bool GameServer::KnowsBoard(const std::string& id) const {
    return std::find(settings_.boards.begin(), settings_.boards.end(), id) !=
           settings_.boards.end();
}

bool GameServer::KnowsAchievement(const std::string& id) const {
    return std::find(settings_.achievements.begin(), settings_.achievements.end(), id) !=
           settings_.achievements.end();
}

// Adds nothing for an origin off the list, and the browser then keeps the answer from that page.
void GameServer::AddCors(const httplib::Request& req, httplib::Response& res) const {
    const std::string origin = req.get_header_value("Origin");
    if (origin.empty() ||
        std::find(settings_.allowedOrigins.begin(), settings_.allowedOrigins.end(), origin) ==
            settings_.allowedOrigins.end())
        return;
    // The header can name just one origin, so the caller's own is sent back. Vary keeps a cache
    // from giving an answer made for one origin to another.
    res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Vary", "Origin");
}

void GameServer::Route() {
    httplib::Server& h = *http_;
    h.set_payload_max_length(settings_.maxBodyBytes);
    if (settings_.webDir)
        h.set_mount_point("/", *settings_.webDir);

    // Every refusal httplib makes itself (no route, a body too large) is JSON too.
    h.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // httplib runs this for every error status, including those a handler set through
            // Refuse. A body already present is the more exact one and stays.
            if (res.body.empty())
                res.set_content(
                    json{{"error", StatusCode(res.status)}, {"reason", StatusReason(res.status)}}
                        .dump(),
                    "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
    // Runs just before an answer is sent, so refusals carry the headers too; without them a
    // browser page could not read why it was refused. The preflight handler below also relies on
    // it for Access-Control-Allow-Origin.
    h.set_post_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { AddCors(req, res); });
    // Catches what a handler throws and sends a fixed text, so the exception's message does not
    // reach the client.
    h.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content(json{{"error", "internal"}, {"reason", "the server failed"}}.dump(),
                            "application/json");
        });
    // Preflights: answered for the allowed origins only.
    h.Options(R"(/v1/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        // A preflight carries no token, so this handler stands outside the wrapper below.
        const std::string origin = req.get_header_value("Origin");
        if (std::find(settings_.allowedOrigins.begin(), settings_.allowedOrigins.end(), origin) ==
            settings_.allowedOrigins.end()) {
            res.status = 403;
            res.set_content(
                json{{"error", "forbidden"}, {"reason", "this origin is not allowed"}}.dump(),
                "application/json");
            return;
        }
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        // Lets a browser reuse the answer for 600 seconds, ten minutes, before it asks again.
        res.set_header("Access-Control-Max-Age", "600");
    });

    // Makes an httplib handler out of a member function. The arguments are captured by value
    // because the handler outlives this call, and `this` must outlive http_'s last request.
    auto route = [this](void (GameServer::*fn)(Call&), bool needsToken, bool hasBody,
                        bool (GameServer::*admit)(Call&) = nullptr) {
        return [this, fn, needsToken, hasBody, admit](const httplib::Request& req,
                                                      httplib::Response& res) {
            // A fresh Call for each request, so worker threads share no request state.
            Call call{req, res, {}, {}};
            // First in line, so a request over its limit costs neither a signature check nor a
            // JSON parse.
            if (admit && !(this->*admit)(call))
                return;
            if (needsToken && !Authenticate(call))
                return;
            if (hasBody && !call.ParseBody())
                return;
            (this->*fn)(call);
        };
    };
    h.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"ok":true})", "application/json");
    });
    // Every sign-in is counted, a malformed one too, before its body is read.
    h.Post("/v1/signin", route(&GameServer::SignIn, false, true, &GameServer::AdmitSignIn));
    // The pattern takes exactly one path segment, which the handler reads as matches[1];
    // matches[0] is the whole path.
    h.Post(R"(/v1/boards/([^/]+)/scores)", route(&GameServer::ReportScore, true, true));
    h.Get(R"(/v1/boards/([^/]+))", route(&GameServer::LoadBoard, true, false));
    h.Get("/v1/achievements", route(&GameServer::ListAchievements, true, false));
    h.Post(R"(/v1/achievements/([^/]+))", route(&GameServer::ReportAchievement, true, true));
}

// Fills call.player, the only identity later code goes by. A playerId in a body is merely compared
// with it.
bool GameServer::Authenticate(Call& call) {
    // A missing header reads as an empty string, which fails the prefix test below and gets the
    // no_token answer.
    const std::string header = call.req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    if (header.compare(0, kBearer.size(), kBearer) != 0) {
        call.Refuse(401, "no_token", "sign in first: the Authorization header has no token");
        return false;
    }
    // The clock is passed in so that expiry is judged by the same clock SignIn used to set it.
    auto player = signer_->Verify(std::string_view(header).substr(kBearer.size()), clock_());
    if (!player) {
        call.Refuse(401, "bad_token", "the token is not valid or has expired; sign in again");
        return false;
    }
    call.player = std::move(*player);
    return true;
}

std::string GameServer::ClientAddress(const httplib::Request& req) const {
    // The header counts only from a trusted proxy, so a client cannot pick the address it is
    // counted under.
    std::vector<std::string> forwarded;
    // The header may occur several times, so each occurrence is passed on in order. With no
    // proxies configured none is, and the header has no effect.
    if (!proxies_.empty())
        for (size_t i = 0, n = req.get_header_value_count("X-Forwarded-For"); i < n; ++i)
            forwarded.push_back(req.get_header_value("X-Forwarded-For", i));
    return proxies_.ClientOf(req.remote_addr, forwarded);
}

// Counts attempts, not successes: the count goes up before the limit is tested, and refused
// attempts raise it as well.
bool GameServer::AdmitSignIn(Call& call) {
    const int64_t now = clock_();
    // Dividing by 60 gives a counter per clock minute: 125 seconds falls in minute 2, and 180
    // starts minute 3 with a fresh count.
    const std::string key = SignInRateKey(ClientAddress(call.req), now / 60);
    // INCR creates a missing key at 1. The expiry of 120 seconds outlasts the minute counted, and
    // old counters then vanish by themselves.
    RedisResult rate = redis_->Run({{"INCR", key}, {"EXPIRE", key, "120"}});
    if (!rate.ok) {
        call.Unavailable(rate.error);
        return false;
    }
    // With a limit of 10, the tenth sign-in reads 10 and passes; the eleventh reads 11 and is
    // refused. Retry-After is what is left of the minute: at 125 seconds, 60 - 5 = 55.
    if (rate.replies[0].integer > settings_.signInsPerMinute) {
        call.res.set_header("Retry-After", std::to_string(60 - now % 60));
        call.Refuse(429, "rate_limited",
                    "at most " + std::to_string(settings_.signInsPerMinute) +
                        " sign-ins a minute from one address; try again later");
        return false;
    }
    return true;
}

// Checks all fields before it touches the store, so a malformed sign-in cannot claim an id. The
// claim comes next, then the name, and the token last.
void GameServer::SignIn(Call& call) {
    const json& b = call.body;
    // A missing or non-text playerId becomes an empty id and is left to the check below to judge.
    const std::string id =
        b.value("playerId", json()).is_string() ? b["playerId"].get<std::string>() : std::string();
    if (auto why = ServiceId::Check(id, "player id"); !why.empty())
        return call.Refuse(400, "bad_player_id", why);
    if (!b.contains("secret") || !b["secret"].is_string())
        return call.Refuse(400, "bad_secret", "the device secret is missing");
    const std::string secret = b["secret"].get<std::string>();
    if (secret.size() < kMinDeviceSecret || secret.size() > kMaxDeviceSecret ||
        !std::all_of(secret.begin(), secret.end(), ValidSecretChar))
        return call.Refuse(400, "bad_secret",
                           "the device secret must be 32 to 128 letters, digits, - or _");
    if (!b.contains("name") || !b["name"].is_string())
        return call.Refuse(400, "bad_name", "the name is missing");
    const std::string name = b["name"].get<std::string>();
    if (auto why = NameFault(name); !why.empty())
        return call.Refuse(400, "bad_name", why);

    // The first device to sign in with an id owns it; the others must show the same secret.
    const std::string key = PlayerKey(id);
    // The store gets this hash, not the secret itself, and later sign-ins are compared hash to
    // hash.
    const std::string hash = signer_->KeyedHash(secret);
    // HSETNX writes only if no secret is there, so of two devices racing for an id just one wins.
    // The HGET then returns the owner's hash, whether it was set now or long ago.
    RedisResult claim = redis_->Run({{"HSETNX", key, "secret", hash}, {"HGET", key, "secret"}});
    if (!claim.ok)
        return call.Unavailable(claim.error);
    if (!TokenSigner::SameText(claim.replies[1].text, hash))
        return call.Refuse(403, "player_taken", "this player id belongs to another device");
    // Written at each sign-in, so a changed name takes effect here. It goes to the shared hash
    // too, where boards look names up.
    std::vector<RedisCommand> update = {{"HSET", key, "name", name}, {"HSET", kNames, id, name}};
    // HSETNX replies 1 only when it created the field, so a returning player does not raise the
    // count.
    if (claim.replies[0].integer == 1)
        update.push_back({"INCR", kPlayerCount});
    if (RedisResult r = redis_->Run(update); !r.ok)
        return call.Unavailable(r.error);
    const int64_t expires = clock_() + settings_.tokenSeconds;
    call.Answer({{"token", signer_->Issue(id, expires)},
                 {"playerId", id},
                 {"name", name},
                 {"expiresAt", ServerWeek::IsoTime(expires)}});
}

// Runs in stages: check the report, count it against the rate, mark its id, change the boards,
// then read the standings back. A report refused by the first checks does not use up the player's
// minute.
void GameServer::ReportScore(Call& call) {
    const std::string board = call.req.matches[1];
    if (!KnowsBoard(board))
        return call.Refuse(404, "no_board", "there is no leaderboard \"" + board + "\"");
    const json& b = call.body;
    // The field is optional, but when present it must be text that matches the token's player.
    if (b.contains("playerId") &&
        (!b["playerId"].is_string() || b["playerId"].get<std::string>() != call.player))
        return call.Refuse(403, "not_your_score", "a player may report only their own scores");
    const json score = b.value("score", json());
    // A missing score is null and fails here, as does 3.0, which JSON parses as a floating number.
    if (!score.is_number_integer())
        return call.Refuse(400, "bad_score", "the score must be a whole number");
    // The parser holds non-negative numbers as unsigned and negative ones as signed. Each is
    // compared in its own type: 18446744073709551615 read as int64_t would turn into -1, and -1
    // read as unsigned into a huge score.
    if (score.is_number_unsigned()
            ? score.get<uint64_t>() > static_cast<uint64_t>(settings_.maxScore)
            : (score.get<int64_t>() < 0 || score.get<int64_t>() > settings_.maxScore))
        return call.Refuse(400, "score_out_of_range",
                           "the score must be from 0 to " + std::to_string(settings_.maxScore));
    // Fits, because the range check has capped it at maxScore.
    const int64_t value = score.get<int64_t>();
    std::string reportId;
    if (b.contains("reportId")) {
        reportId = b["reportId"].is_string() ? b["reportId"].get<std::string>() : std::string();
        if (auto why = ServiceId::Check(reportId, "report id"); !why.empty())
            return call.Refuse(400, "bad_report_id", why);
    }

    // Read once, so the rate minute, the week and its expiry agree even when a minute or week
    // turns during the request.
    const int64_t now = clock_();
    const std::string player = PlayerKey(call.player);
    const std::string rateKey = player + ":rate:" + std::to_string(now / 60);
    RedisResult rate = redis_->Run({{"INCR", rateKey}, {"EXPIRE", rateKey, "120"}});
    if (!rate.ok)
        return call.Unavailable(rate.error);
    // A resent report counts here too, since duplicates are recognised only further down. The
    // limit itself still passes; the next report is refused.
    if (rate.replies[0].integer > settings_.reportsPerMinute) {
        call.res.set_header("Retry-After", std::to_string(60 - now % 60));
        return call.Refuse(429, "rate_limited",
                           "at most " + std::to_string(settings_.reportsPerMinute) +
                               " reports a minute; try again later");
    }
    // A report id is marked under way before the boards change and applied after, so a report
    // whose change failed half way (the store lost) is applied when it is sent again instead of
    // being taken for a duplicate and lost. Applying it twice keeps a best a best.
    bool duplicate = false;
    // Player and report id together, so two players using the same report id do not collide.
    const std::string mark = reportId.empty() ? std::string() : player + ":report:" + reportId;
    if (!mark.empty()) {
        RedisResult seen = redis_->Run(
            {{"SET", mark, kReportUnderWay, "NX", "EX", std::to_string(kReportIdSeconds)},
             {"GET", mark}});
        if (!seen.ok)
            return call.Unavailable(seen.error);
        // SET with NX replies nil when the mark was there already, and GET tells how far that
        // earlier try came. A new id gives a non-nil reply and is applied; nil with "applying" is
        // applied again; nil with "1" is a duplicate.
        duplicate = seen.replies[0].IsNil() && seen.replies[1].text != kReportUnderWay;
    }
    const int64_t weekStart = ServerWeek::StartOf(now);
    const std::string all = BoardKey(board);
    const std::string week = WeekKey(board, weekStart);
    const std::string text = std::to_string(value);
    std::vector<RedisCommand> commands;
    // GT still adds a player who has no score yet. The expiry is a time left, not a date: in the
    // last second of the week it is 1 + 3600 = 3601 seconds, and each report sets it afresh to the
    // same end.
    if (!duplicate) {
        // GT: a board keeps each player's best; a lower score changes nothing.
        commands = {{"ZADD", all, "GT", text, call.player},
                    {"ZADD", week, "GT", text, call.player},
                    {"EXPIRE", week,
                     std::to_string(weekStart + ServerWeek::kSeconds + kWeekGraceSeconds - now)},
                    {"HINCRBY", player, "reports", "1"}};
    }
    // Where the reads begin among the replies: 4 after the changes above, 0 for a duplicate, which
    // changes nothing but still gets its standings. Adding a command above needs no other change.
    const size_t first = commands.size();
    commands.push_back({"ZSCORE", all, call.player});
    commands.push_back({"ZREVRANK", all, call.player});
    commands.push_back({"ZSCORE", week, call.player});
    commands.push_back({"ZREVRANK", week, call.player});
    RedisResult r = redis_->Run(commands);
    if (!r.ok)
        return call.Unavailable(r.error);
    // XX avoids creating a mark that has expired meanwhile, and KEEPTTL leaves the 30 days running
    // from the first sighting. Without it the plain SET would drop the expiry and keep the mark
    // for good.
    if (!mark.empty() && !duplicate) {
        // The boards have it. Should this fail, a resend applies the report again: no harm.
        if (RedisResult done = redis_->Run({"SET", mark, kReportApplied, "XX", "KEEPTTL"});
            !done.ok)
            std::fprintf(stderr, "quillbop-server: redis: %s\n", done.error.c_str());
    }
    // Reads a score and rank pair: entry(0) is the all-time board and entry(2) the week's,
    // matching the order the reads were pushed. A player not on the board gives null. Redis counts
    // ranks from 0, so the best player's 0 becomes 1.
    auto entry = [&r, first](size_t i) -> json {
        const RedisValue& s = r.replies[first + i];
        const RedisValue& rank = r.replies[first + i + 1];
        if (s.IsNil() || rank.IsNil())
            return nullptr;
        return {{"score", ScoreOf(s)}, {"rank", rank.integer + 1}};
    };
    call.Answer({{"board", board},
                 {"duplicate", duplicate},
                 {"allTime", entry(0)},
                 {"week", entry(2)},
                 {"weekStart", ServerWeek::Label(weekStart)}});
}

// Gives the top rows and the caller's own standing, which is looked up separately because the
// caller may rank far below them.
void GameServer::LoadBoard(Call& call) {
    const std::string board = call.req.matches[1];
    if (!KnowsBoard(board))
        return call.Refuse(404, "no_board", "there is no leaderboard \"" + board + "\"");
    const std::string scope =
        call.req.has_param("scope") ? call.req.get_param_value("scope") : "all";
    if (scope != "all" && scope != "week")
        return call.Refuse(400, "bad_scope", "scope is all or week");
    int top = 10;
    if (call.req.has_param("top")) {
        const std::string t = call.req.get_param_value("top");
        // The end must be reached as well, or "10x" would pass as 10. An empty text or a number
        // too large for an int shows up in ec.
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), top);
        if (ec != std::errc() || end != t.data() + t.size() || top < 1 || top > settings_.maxTop)
            return call.Refuse(
                400, "bad_top",
                "top is a whole number from 1 to " + std::to_string(settings_.maxTop));
    }
    const int64_t now = clock_();
    const int64_t weekStart = ServerWeek::StartOf(now);
    const std::string key = scope == "week" ? WeekKey(board, weekStart) : BoardKey(board);
    // ZREVRANGE includes both ends, so a top of 10 asks for 0 to 9. The standing is read from the
    // same key, so it fits the chosen scope.
    RedisResult r = redis_->Run({{"ZREVRANGE", key, "0", std::to_string(top - 1), "WITHSCORES"},
                                 {"ZSCORE", key, call.player},
                                 {"ZREVRANK", key, call.player},
                                 {"HGET", kNames, call.player}});
    if (!r.ok)
        return call.Unavailable(r.error);
    const auto& range = r.replies[0].elements;
    json rows = json::array();
    RedisCommand names = {"HMGET", kNames};
    // The reply alternates player and score, so a step of two visits the players. Names are asked
    // for in row order, which lets the loop below match them by position.
    for (size_t i = 0; i + 1 < range.size(); i += 2)
        names.push_back(range[i].text);
    std::vector<RedisValue> found;
    // The command starts with two words, so more than two means there is a row. HMGET without a
    // field is an error, which an empty board would otherwise run into.
    if (names.size() > 2) {
        RedisResult n = redis_->Run(names);
        if (!n.ok)
            return call.Unavailable(n.error);
        found = n.replies[0].elements;
    }
    for (size_t i = 0; i + 1 < range.size(); i += 2) {
        // Elements 4 and 5, for example, make row 2 and so rank 3. Equal scores get different
        // ranks, by their place in the set.
        const size_t row = i / 2;
        rows.push_back({{"rank", static_cast<int64_t>(row) + 1},
                        {"playerId", range[i].text},
                        {"name", row < found.size() ? found[row].text : std::string()},
                        {"score", ScoreOf(range[i + 1])}});
    }
    // Stays null for a player with no score in this scope, which differs from having a score of 0.
    json me = nullptr;
    if (!r.replies[1].IsNil() && !r.replies[2].IsNil())
        me = {{"playerId", call.player},
              {"name", r.replies[3].text},
              {"score", ScoreOf(r.replies[1])},
              {"rank", r.replies[2].integer + 1}};
    json answer = {{"board", board}, {"scope", scope}, {"top", rows}, {"me", me}};
    if (scope == "week") {
        // Label gives the start of this week, and one week later is the start of the next, so
        // weekEnd is the first moment no longer included.
        answer["weekStart"] = ServerWeek::Label(weekStart);
        answer["weekEnd"] = ServerWeek::Label(weekStart + ServerWeek::kSeconds);
    }
    call.Answer(answer);
}

void GameServer::ListAchievements(Call& call) {
    const std::string player = PlayerKey(call.player);
    // Both commands list the ids in the order of settings_.achievements, and HMGET answers in that
    // order. Index i thus means the same achievement in both replies.
    RedisCommand own = {"HMGET", player + ":ach"};
    RedisCommand done = {"HMGET", kAchievementsDone};
    for (const std::string& id : settings_.achievements) {
        own.push_back(id);
        done.push_back(id);
    }
    // Must come before the store is asked, as HMGET with no fields is an error.
    if (settings_.achievements.empty())
        return call.Answer({{"achievements", json::array()}, {"players", 0}});
    RedisResult r = redis_->Run({own, done, {"GET", kPlayerCount}});
    if (!r.ok)
        return call.Unavailable(r.error);
    // A failed parse leaves the variable as it was, so text that is not a number counts as 0 here
    // and in the loop below.
    double players = 0;
    std::from_chars(r.replies[2].text.data(), r.replies[2].text.data() + r.replies[2].text.size(),
                    players);
    json list = json::array();
    for (size_t i = 0; i < settings_.achievements.size(); ++i) {
        double percent = 0, count = 0;
        const std::string& p = r.replies[0].elements[i].text;
        const std::string& c = r.replies[1].elements[i].text;
        std::from_chars(p.data(), p.data() + p.size(), percent);
        std::from_chars(c.data(), c.data() + c.size(), count);
        // With 200 players and 25 who completed it, playersPercent is 12.5. The test for zero
        // players avoids a division by zero.
        list.push_back({{"id", settings_.achievements[i]},
                        {"percent", percent},
                        {"completed", percent >= 100.0},
                        {"playersPercent", players > 0 ? 100.0 * count / players : 0.0}});
    }
    call.Answer({{"achievements", list}, {"players", static_cast<int64_t>(players)}});
}

// Progress only rises: a lower or equal percent writes nothing, and the answer shows the stored
// one. After 60, a report of 40 is answered with 60.
void GameServer::ReportAchievement(Call& call) {
    const std::string id = call.req.matches[1];
    if (!KnowsAchievement(id))
        return call.Refuse(404, "no_achievement", "there is no achievement \"" + id + "\"");
    const json& b = call.body;
    if (b.contains("playerId") &&
        (!b["playerId"].is_string() || b["playerId"].get<std::string>() != call.player))
        return call.Refuse(403, "not_your_achievement",
                           "a player may report only their own achievements");
    const json percent = b.value("percent", json());
    // The type is tested first, because get<double> throws on text or null. Fractions such as 33.5
    // are accepted.
    if (!percent.is_number() || !(percent.get<double>() >= 0.0 && percent.get<double>() <= 100.0))
        return call.Refuse(400, "bad_percent", "percent must be a number from 0 to 100");
    const double value = percent.get<double>();
    const std::string key = PlayerKey(call.player) + ":ach";
    RedisResult old = redis_->Run({"HGET", key, id});
    if (!old.ok)
        return call.Unavailable(old.error);
    // An achievement not yet reported starts from 0, so a first report of exactly 0 is not stored.
    double before = 0;
    std::from_chars(old.replies[0].text.data(),
                    old.replies[0].text.data() + old.replies[0].text.size(), before);
    double now = before;
    if (value > before) {
        // JSON's number text reads back as the same double, where std::to_string would cut it to
        // six decimals.
        std::vector<RedisCommand> commands = {{"HSET", key, id, json(value).dump()}};
        now = value;
        if (value >= 100.0)
            commands.push_back({"SADD", PlayerKey(call.player) + ":done", id});
        // The second reply exists only when the SADD was sent, so the value must be tested before
        // replies[1] is touched.
        RedisResult w = redis_->Run(commands);
        if (!w.ok)
            return call.Unavailable(w.error);
        // Counted once per player: only the first SADD of an id adds one.
        if (value >= 100.0 && w.replies[1].integer == 1)
            if (RedisResult c = redis_->Run({"HINCRBY", kAchievementsDone, id, "1"}); !c.ok)
                return call.Unavailable(c.error);
    }
    call.Answer({{"id", id}, {"percent", now}, {"completed", now >= 100.0}});
}

}  // namespace server

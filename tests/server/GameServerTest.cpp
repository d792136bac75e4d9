// The game server against a real Redis: boards and ranks, the weekly rollover on the server's
// clock, the refusals of bad calls, the rate limits, reports counted once, achievements, CORS.
#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "ServerProcesses.h"
#include "server/ServerWeek.h"
#include "server/TokenSigner.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kSecret = "test-secret-0123456789abcdef-0123456789";
constexpr const char* kBoard = "quillbop.score";
// Thursday 2026-12-24 12:00:00 UTC.
constexpr int64_t kThursdayNoon = 1798113600;

// An answer taken out of httplib's result so that tests can compare it freely. A status of 0 means
// that no answer came back at all, and the body is then a JSON null.
struct Reply {
    int status = 0;
    json body;
    // An absent header and an empty one both give "", which is what the cross-origin test compares
    // with when no permission is expected. The lookup ignores case, as httplib's header map does.
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
    httplib::Headers headers;
};

// The server runs inside the test process on its own thread, while Redis is a separate process
// started anew for each test. Tests talk to the server over real sockets, and look into Redis
// directly where an answer alone would not show what was stored. ASSERT and EXPECT in the helpers
// report against the running test.
class GameServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep apart the directories of tests that run at the
        // same time. Settings files and web files of a test go here too.
        dir_ = fs::path(::testing::TempDir()) /
               ("qb-server-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        redis_ = std::make_unique<qbtest::RedisServer>(dir_);
        ASSERT_TRUE(redis_->ready()) << "redis-server did not start";
        // The one allowed origin is there for the cross-origin test; the other tests send no
        // Origin header.
        StartServer({"https://play.example"});
    }
    void TearDown() override { StopServer(); }

    // Starts a server on the test's Redis and leaves it answering on thread_. A test that wants
    // other settings calls StopServer first: assigning to a std::thread that is still joinable
    // ends the process. Redis is not restarted, so players, boards and counters outlive the change
    // of server.
    void StartServer(std::vector<std::string> origins,
                     const std::function<void(server::ServerSettings&)>& tweak = {}) {
        server::ServerSettings s;
        s.listenHost = "127.0.0.1";
        // Port 0 lets the system choose a free port, so tests running side by side do not collide.
        // The chosen number is what Bind returns and Call connects to.
        s.listenPort = 0;
        s.redisHost = "127.0.0.1";
        s.redisPort = redis_->port();
        s.secret = kSecret;
        s.allowedOrigins = std::move(origins);
        // The change runs after the defaults are set and before the server is built, so it can
        // override each value above it.
        if (tweak)
            tweak(s);
        // The server asks this function for the time instead of the system clock, which lets a
        // test cross a minute or a week by storing a number in now_.
        server_ = std::make_unique<server::GameServer>(s, [this] { return now_.load(); });
        std::string error;
        // Binding comes before the thread starts, so a failure is reported here with its reason
        // and port_ is set before a test can use it. If the assertion fails, no thread exists,
        // which StopServer allows for.
        port_ = server_->Bind(&error);
        ASSERT_GT(port_, 0) << error;
        thread_ = std::thread([this] { server_->Serve(); });
    }
    // The order matters: Stop makes Serve return, join waits until the thread has left the server
    // object, and only then is the object destroyed. A second call does nothing, so a test may
    // stop the server itself and TearDown can still follow.
    void StopServer() {
        if (server_)
            server_->Stop();
        if (thread_.joinable())
            thread_.join();
        server_.reset();
    }

    // Each call opens a new connection, so no state is carried between calls but the token.
    // Methods other than GET and OPTIONS are sent as POST, and the body is used for POST alone. An
    // empty token means no Authorization header, which is how the "no token" case is made.
    Reply Call(const std::string& method, const std::string& path, const std::string& body = {},
               const std::string& token = {}, httplib::Headers headers = {}) {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(20);
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        httplib::Result r = method == "GET"       ? c.Get(path, headers)
                            : method == "OPTIONS" ? c.Options(path, headers)
                                                  : c.Post(path, headers, body, "application/json");
        Reply out;
        if (!r)
            return out;
        out.status = r->status;
        out.headers = r->headers;
        // The false turns parse errors into a discarded value instead of an exception, because
        // some answers, such as a 204 to a preflight, have no JSON. Reading a field of such a
        // value by name still throws, so tests do that only where they expect an object.
        out.body = json::parse(r->body, nullptr, false);
        return out;
    }
    // Signs in and returns the token for later calls. The secret is what ties a player id to a
    // device: the same id with the default secret signs in again, while the same id with another
    // secret is refused with 403. Each call counts towards the sign-in limit of 127.0.0.1.
    std::string SignIn(const std::string& id, const std::string& name,
                       const std::string& secret = "device-secret-aaaaaaaaaaaaaaaaaaaaaaaaaa") {
        Reply r = Call("POST", "/v1/signin",
                       json{{"playerId", id}, {"secret", secret}, {"name", name}}.dump());
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return r.body.value("token", "");
    }
    // Reports a score to the one board used here. The extra fields carry things such as the
    // reportId, and the score is written last, so it wins over a score in extra.
    Reply Report(const std::string& token, json score, json extra = json::object()) {
        extra["score"] = std::move(score);
        return Call("POST", std::string("/v1/boards/") + kBoard + "/scores", extra.dump(), token);
    }
    Reply Board(const std::string& token, const std::string& scope, int top = 3) {
        return Call(
            "GET",
            std::string("/v1/boards/") + kBoard + "?scope=" + scope + "&top=" + std::to_string(top),
            {}, token);
    }

    // A sign-in sent from the loopback address `from` (bound before connecting), so the
    // server sees another client, with `headers` ("Name: value\r\n" lines) added; the status,
    // or 0 when nothing came back.
    int SignInFrom(const char* from, const std::string& id, const std::string& headers = {}) {
        // Secret and name are fixed, so repeated calls with one id come from the same device as
        // far as the server can tell. A refusal then comes from the address limit and not from the
        // player's ownership check.
        const std::string body = json{
            {"playerId", id},
            {"secret", "device-secret-cccccccccccccccccccccccccc"},
            {"name", "Far"}}.dump();
        // The request is written by hand because the socket has to be bound to a chosen source
        // address. "Connection: close" matters: the server's closing is what ends the read loop
        // below, and with keep-alive the loop would sit waiting after the answer.
        const std::string request =
            "POST /v1/signin HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: application/json\r\nConnection: close\r\n" +
            headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return 0;
        // Twenty seconds without data make recv return -1, which ends the loop, so a silent server
        // cannot hang the test.
        timeval timeout{20, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<uint16_t>(port_));
        ::inet_pton(AF_INET, "127.0.0.1", &peer.sin_addr);
        std::string answer;
        // The steps run in order and stop at the first that fails, leaving the answer empty and
        // the result 0. A send that takes only part of the request counts as a failure too.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
            ::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0 &&
            ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
            char buf[4096];
            for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
                answer.append(buf, static_cast<size_t>(n));
        }
        ::close(fd);
        // "HTTP/1.1 200 OK"
        return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
    }

    fs::path dir_;
    std::unique_ptr<qbtest::RedisServer> redis_;
    std::unique_ptr<server::GameServer> server_;
    std::thread thread_;
    // The server's time in seconds since the epoch. It is atomic because the server reads it on
    // its own threads while the test changes it. It does not drive Redis, which counts down the
    // expiry of its keys in real time.
    std::atomic<int64_t> now_{kThursdayNoon};
    int port_ = 0;
};

TEST_F(GameServerTest, TwoPlayersGetTheirScoresAndRanks) {
    const std::string ada = SignIn("p:ada", "Ada");
    const std::string bob = SignIn("p:bob", "Bob Ünal");
    EXPECT_EQ(Report(ada, 150).status, 200);
    Reply b = Report(bob, 300);
    ASSERT_EQ(b.status, 200);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so it
    // would split the macro's arguments at the commas inside them.
    EXPECT_EQ(b.body["allTime"], (json{{"score", 300}, {"rank", 1}}));
    // A lower score keeps the best.
    Reply a = Report(ada, 100);
    EXPECT_EQ(a.body["allTime"], (json{{"score", 150}, {"rank", 2}}));
    EXPECT_EQ(a.body["week"], (json{{"score", 150}, {"rank", 2}}));

    // Both boards must agree here, because all the reports fall in the same week and each board
    // keeps the better of Ada's 150 and 100.
    for (const char* scope : {"all", "week"}) {
        SCOPED_TRACE(scope);
        Reply board = Board(ada, scope);
        ASSERT_EQ(board.status, 200);
        ASSERT_EQ(board.body["top"].size(), 2u);
        EXPECT_EQ(board.body["top"][0],
                  (json{{"rank", 1}, {"playerId", "p:bob"}, {"name", "Bob Ünal"}, {"score", 300}}));
        EXPECT_EQ(board.body["top"][1]["name"], "Ada");
        EXPECT_EQ(board.body["me"]["rank"], 2);
        EXPECT_EQ(board.body["me"]["score"], 150);
    }
    // Top 1 still gives the caller's own rank below it.
    Reply one = Board(ada, "all", 1);
    // The caller's own entry does not depend on the rows asked for: with top=1 only Bob is listed,
    // and Ada still learns that she is second.
    EXPECT_EQ(one.body["top"].size(), 1u);
    EXPECT_EQ(one.body["me"]["rank"], 2);
    // A player without a score has no entry.
    EXPECT_TRUE(Board(SignIn("p:cid", "Cid"), "week").body["me"].is_null());
}

TEST_F(GameServerTest, TheWeeklyBoardRollsOverAtSundayMidnightUtc) {
    // From Thursday noon the week goes back to Sunday 2026-12-20, and one week later is Sunday
    // 2026-12-27. The test stands one second before that and then exactly on it, so an error of a
    // single second at the border shows.
    const int64_t weekStart = server::ServerWeek::StartOf(kThursdayNoon);
    ASSERT_EQ(server::ServerWeek::Label(weekStart), "2026-12-20");
    const int64_t nextWeek = weekStart + server::ServerWeek::kSeconds;
    now_ = nextWeek - 1;  // Saturday 23:59:59
    const std::string ada = SignIn("p:ada", "Ada");
    ASSERT_EQ(Report(ada, 500).status, 200);
    EXPECT_EQ(Board(ada, "week").body["me"]["score"], 500);
    // The week's key goes once the week (and an hour for late readers) is over.
    const long long ttl = std::stoll(redis_->Cli("TTL 'qb:board:{quillbop.score}:week:2026-12-20'")
                                         .substr(std::string("(integer) ").size()));
    // A key without an expiry answers -1 and a missing key -2, so this line also proves that an
    // expiry was set.
    EXPECT_GT(ttl, 0);
    // One second of the week is left, plus the hour for late readers: 1 + 3600 = 3601. Real time
    // may have passed since the report, so the value can be lower.
    EXPECT_LE(ttl, 3601);

    now_ = nextWeek;  // Sunday 00:00:00: a new week
    // The board is read before anything is reported in the new week. Last week's key can still be
    // in Redis then, so an empty answer shows that the board is chosen by the server's clock and
    // not by the key's expiry.
    Reply week = Board(ada, "week");
    EXPECT_EQ(week.body["weekStart"], "2026-12-27");
    EXPECT_TRUE(week.body["top"].empty());
    EXPECT_TRUE(week.body["me"].is_null());
    EXPECT_EQ(Board(ada, "all").body["me"]["score"], 500);
    // The same 20 points lead the new weekly board and leave the all-time best at 500, so the two
    // boards must be updated independently.
    Reply r = Report(ada, 20);
    EXPECT_EQ(r.body["week"], (json{{"score", 20}, {"rank", 1}}));
    EXPECT_EQ(r.body["allTime"]["score"], 500);
}

TEST_F(GameServerTest, RefusesWhatIsNotAllowed) {
    const std::string ada = SignIn("p:ada", "Ada");
    const std::string board = std::string("/v1/boards/") + kBoard;
    // This token is well formed and valid for another hour; the secret it was signed with is all
    // that is wrong with it.
    const std::string foreign = server::TokenSigner("another-secret-0123456789abcdefghij")
                                    .Issue("p:ada", kThursdayNoon + 3600);
    // The reverse case: signed with the server's own secret, but its time ended one second before
    // the server's clock.
    const std::string expired = server::TokenSigner(kSecret).Issue("p:ada", kThursdayNoon - 1);
    std::string altered = ada;
    altered[2] = 'x';  // p:xda with Ada's signature
    // The default secret differs from the one in SignIn, so signing in as p:ada with it is another
    // device claiming her id.
    auto signin = [](const std::string& id, const std::string& name,
                     const std::string& secret = "device-secret-bbbbbbbbbbbbbbbbbbbbbbbbbb") {
        return json{{"playerId", id}, {"secret", secret}, {"name", name}}.dump();
    };
    // Bytes JSON cannot carry are refused before any field is read.
    auto raw = [](const std::string& name) {
        // The JSON is put together by hand because nlohmann's dump throws on text that is not
        // valid UTF-8, so such a name could not be sent through the helper above.
        return R"({"playerId":"p:eve","secret":"device-secret-bbbbbbbbbbbbbbbbbbbbbbbbbb","name":")" +
               name + "\"}";
    };
    // Each row is meant to fail for one reason. "Ev\xc3" ends in a lead byte without its second
    // byte, and \xc0\xaf is an overlong form, so neither is UTF-8 and the JSON is refused.
    // \xc2\x85 is valid UTF-8 for the control character U+0085, so it gets as far as the name
    // check. The huge score is the largest unsigned 64-bit number, which would turn into -1 if it
    // were squeezed into a signed one.
    struct Case {
        const char* name;
        std::string method, path, body, token;
        int status;
        const char* error;
    } const cases[] = {
        {"no token", "POST", board + "/scores", R"({"score":1})", "", 401, "no_token"},
        {"altered token", "POST", board + "/scores", R"({"score":1})", altered, 401, "bad_token"},
        {"token of another secret", "GET", board, "", foreign, 401, "bad_token"},
        {"expired token", "GET", "/v1/achievements", "", expired, 401, "bad_token"},
        {"another player's id", "POST", board + "/scores", R"({"score":1,"playerId":"p:bob"})", ada,
         403, "not_your_score"},
        {"another device's player", "POST", "/v1/signin", signin("p:ada", "Ada"), "", 403,
         "player_taken"},
        {"name with a control character", "POST", "/v1/signin", signin("p:eve", "E\tve"), "", 400,
         "bad_name"},
        {"name not UTF-8", "POST", "/v1/signin", raw("Ev\xc3"), "", 400, "bad_json"},
        {"overlong UTF-8 name", "POST", "/v1/signin", raw("\xc0\xafve"), "", 400, "bad_json"},
        {"name with a C1 control", "POST", "/v1/signin", signin("p:eve", "E\xc2\x85ve"), "", 400,
         "bad_name"},
        {"name of 65 characters", "POST", "/v1/signin", signin("p:eve", std::string(65, 'e')), "",
         400, "bad_name"},
        {"empty name", "POST", "/v1/signin", signin("p:eve", ""), "", 400, "bad_name"},
        {"bad player id", "POST", "/v1/signin", signin("p eve", "Eve"), "", 400, "bad_player_id"},
        {"short device secret", "POST", "/v1/signin", signin("p:eve", "Eve", "short"), "", 400,
         "bad_secret"},
        {"negative score", "POST", board + "/scores", R"({"score":-1})", ada, 400,
         "score_out_of_range"},
        {"score above the range", "POST", board + "/scores", R"({"score":1000000000})", ada, 400,
         "score_out_of_range"},
        {"huge score", "POST", board + "/scores", R"({"score":18446744073709551615})", ada, 400,
         "score_out_of_range"},
        {"fractional score", "POST", board + "/scores", R"({"score":1.5})", ada, 400, "bad_score"},
        {"score as text", "POST", board + "/scores", R"({"score":"12"})", ada, 400, "bad_score"},
        {"not JSON", "POST", board + "/scores", "score=12", ada, 400, "bad_json"},
        {"oversized body", "POST", board + "/scores",
         R"({"score":1,"pad":")" + std::string(5000, 'x') + "\"}", ada, 413, "body_too_large"},
        {"unknown board", "GET", "/v1/boards/other.board", "", ada, 404, "no_board"},
        {"bad scope", "GET", board + "?scope=month", "", ada, 400, "bad_scope"},
        {"too many rows", "GET", board + "?top=101", "", ada, 400, "bad_top"},
        {"unknown achievement", "POST", "/v1/achievements/quillbop.1point", R"({"percent":100})",
         ada, 404, "no_achievement"},
        {"percent above 100", "POST", "/v1/achievements/quillbop.10points", R"({"percent":101})",
         ada, 400, "bad_percent"},
        {"no such route", "GET", "/v1/players", "", ada, 404, "not_found"},
    };
    // The clock stands still, so all sign-ins here share one minute: Ada's own and nine rows make
    // ten of the 30 allowed. Many more sign-in rows would start to get 429 instead of the error
    // they test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply r = Call(c.method, c.path, c.body, c.token);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body.value("error", ""), c.error) << r.body.dump();
        EXPECT_FALSE(r.body.value("reason", "").empty());
    }
    // Nothing refused reached the board.
    EXPECT_TRUE(Board(ada, "all").body["top"].empty());
}

TEST_F(GameServerTest, ReportsAreLimitedToTenAMinutePerPlayer) {
    // Starting on a whole minute puts all eleven reports into one window, and adding 60 below
    // lands exactly on the next. Noon is a whole minute already, so the value changes only if the
    // constant does.
    now_ = kThursdayNoon - kThursdayNoon % 60;
    const std::string ada = SignIn("p:ada", "Ada");
    const std::string bob = SignIn("p:bob", "Bob");
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(Report(ada, i).status, 200) << i;
    // A score of 999 would be the best by far, so the 10 read from the board below proves that the
    // refused report left no trace there.
    Reply limited = Report(ada, 999);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body["error"], "rate_limited");
    EXPECT_FALSE(limited.header("Retry-After").empty());
    EXPECT_EQ(Report(bob, 5).status, 200);  // another player is not held back
    EXPECT_EQ(Board(ada, "all").body["me"]["score"], 10);
    now_ += 60;
    EXPECT_EQ(Report(ada, 11).status, 200);
}

// Every sign-in from one client address counts, a refused one too; the window is the minute of
// the server's clock.
TEST_F(GameServerTest, SignInsAreLimitedPerClientAddressAndMinute) {
    const int64_t minute = (kThursdayNoon - kThursdayNoon % 60) / 60;
    // Fifty seconds into the minute leaves ten until the next window, which is the Retry-After
    // value expected further down.
    now_ = minute * 60 + 50;
    const server::ServerSettings defaults;
    ASSERT_EQ(defaults.signInsPerMinute, 30);
    // One attempt for each kind of outcome, valid and refused, so the count must be taken whatever
    // the answer is. The first row is the same player and device as the sign-in below and
    // therefore succeeds each time it is sent within the limit.
    const struct {
        const char* name;
        std::string body;
        int status;
    } kAttempts[] = {
        {"new player",
         json{{"playerId", "p:ada"},
              {"secret", "device-secret-aaaaaaaaaaaaaaaaaaaaaaaaaa"},
              {"name", "Ada"}}
             .dump(),
         200},
        {"not JSON", "signin", 400},
        {"another device's player",
         json{{"playerId", "p:ada"},
              {"secret", "device-secret-bbbbbbbbbbbbbbbbbbbbbbbbbb"},
              {"name", "Eve"}}
             .dump(),
         403},
        {"bad name",
         json{{"playerId", "p:eve"},
              {"secret", "device-secret-bbbbbbbbbbbbbbbbbbbbbbbbbb"},
              {"name", ""}}
             .dump(),
         400},
    };
    // This has to come first: it creates p:ada, without which the "another device's player" row
    // would claim a free id. It is also the first sign-in counted, hence sent starts at 1.
    const std::string ada = SignIn("p:ada", "Ada");
    int sent = 1;
    // With a limit of 30 there are 29 attempts to go: seven rounds of four make 28, and the eighth
    // round sends one and stops. The check inside the round keeps the total exact when the limit
    // is not a multiple of four.
    for (int round = 0; sent < defaults.signInsPerMinute; ++round) {
        for (const auto& a : kAttempts) {
            if (sent == defaults.signInsPerMinute)
                break;
            SCOPED_TRACE(std::string(a.name) + " #" + std::to_string(round));
            EXPECT_EQ(Call("POST", "/v1/signin", a.body).status, a.status);
            ++sent;
        }
    }
    // Past the limit all four attempts get the same 429, even the ones that are malformed, so the
    // limit is checked before the body is judged.
    for (const auto& a : kAttempts) {
        SCOPED_TRACE(std::string(a.name) + " past the limit");
        Reply limited = Call("POST", "/v1/signin", a.body);
        EXPECT_EQ(limited.status, 429);
        EXPECT_EQ(limited.body.value("error", ""), "rate_limited");
        EXPECT_NE(limited.body.value("reason", "").find("30 sign-ins a minute"), std::string::npos)
            << limited.body.dump();
        EXPECT_EQ(limited.header("Retry-After"), "10");
    }
    // The limit is on sign-ins alone: a signed-in player's calls go on.
    EXPECT_EQ(Report(ada, 5).status, 200);
    // Another address is counted on its own.
    EXPECT_EQ(SignInFrom("127.0.0.2", "p:far"), 200);
    // The key holds the client's address and the number of the minute since the epoch, so each
    // minute has its own counter and none has to be reset.
    const std::string counter = "'qb:addr:{127.0.0.1}:signin:" + std::to_string(minute) + "'";
    EXPECT_EQ(redis_->Cli("GET " + counter), "\"" + std::to_string(sent + 4) + "\"");
    const std::string ttl = redis_->Cli("TTL " + counter);
    // Only the first digit is looked at: 120 or 113 passes, while a key without expiry prints
    // "(integer) -1" and does not match.
    EXPECT_NE(ttl.find("(integer) 1"), std::string::npos) << ttl;  // 2 min at most
    // The next minute is a new window.
    now_ += 10;
    // Fifty seconds plus ten reach the next minute, and the sign-in refused a moment ago goes
    // through.
    EXPECT_EQ(Call("POST", "/v1/signin", kAttempts[0].body).status, 200);
}

TEST_F(GameServerTest, SignInLimitComesFromTheSettings) {
    // Reading and judging are separate steps: a zero is a proper number, so ReadFile takes it, and
    // Check is what turns it down. An empty fault means that Check has nothing to say.
    const struct {
        const char* name;
        const char* file;
        int limit;
        const char* fault;
    } kCases[] = {
        {"default", R"({"secret":"test-secret-0123456789abcdef-0123456789"})", 30, ""},
        {"set", R"({"secret":"test-secret-0123456789abcdef-0123456789","signInsPerMinute":2})", 2,
         ""},
        {"zero", R"({"secret":"test-secret-0123456789abcdef-0123456789","signInsPerMinute":0})", 0,
         "signInsPerMinute must be at least 1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "settings.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before ReadFile opens it.
        std::ofstream(file) << c.file;
        server::ServerSettings s;
        std::string error;
        ASSERT_TRUE(server::ServerSettings::ReadFile(file.string(), &s, &error)) << error;
        EXPECT_EQ(s.signInsPerMinute, c.limit);
        EXPECT_EQ(s.Check(), c.fault);
    }
    // A server told 2 refuses the third sign-in of the minute.
    StopServer();
    // The limit is tried on a running server as well, since reading a number proves nothing about
    // its use. Nobody has signed in earlier in this test, so the counter in Redis starts from
    // nothing.
    server::ServerSettings s;
    s.listenPort = 0;
    s.redisPort = redis_->port();
    s.secret = kSecret;
    s.signInsPerMinute = 2;
    server_ = std::make_unique<server::GameServer>(s, [this] { return now_.load(); });
    std::string error;
    port_ = server_->Bind(&error);
    ASSERT_GT(port_, 0) << error;
    thread_ = std::thread([this] { server_->Serve(); });
    now_ = kThursdayNoon - kThursdayNoon % 60;
    SignIn("p:ada", "Ada");
    SignIn("p:ada", "Ada");
    // The third call is the same valid sign-in as the two before it, so the limit is the one thing
    // that can refuse it.
    EXPECT_EQ(Call("POST", "/v1/signin",
                   json{{"playerId", "p:ada"},
                        {"secret", "device-secret-aaaaaaaaaaaaaaaaaaaaaaaaaa"},
                        {"name", "Ada"}}
                       .dump())
                  .status,
              429);
}

TEST_F(GameServerTest, AReportSentTwiceCountsOnce) {
    const std::string ada = SignIn("p:ada", "Ada");
    // The reportId names one report across all its sends. A game that got no answer can send it
    // again without knowing whether the first one arrived.
    const json id = {{"reportId", "r-1"}};
    EXPECT_FALSE(Report(ada, 40, id).body["duplicate"].get<bool>());
    Reply again = Report(ada, 40, id);
    // A repeat is a success and not an error, and it still carries the current ranks, so the
    // sender can treat both answers alike.
    EXPECT_EQ(again.status, 200);
    EXPECT_TRUE(again.body["duplicate"].get<bool>());
    EXPECT_EQ(again.body["allTime"]["rank"], 1);
    // The board alone could not show a double count, since 40 after 40 leaves the best at 40. The
    // player's own count of reports does.
    EXPECT_EQ(redis_->Cli("HGET 'qb:player:{p:ada}' reports"), "\"1\"");
}

TEST_F(GameServerTest, RequestTextIsStoredAsItStands) {
    // Quotes, spaces and command words in a name are data, never part of a command.
    const std::string name = "a\" b' FLUSHALL $1 * {x}";
    const std::string ada = SignIn("p:ada", name);
    ASSERT_EQ(Report(ada, 7).status, 200);
    EXPECT_EQ(Board(ada, "all").body["top"][0]["name"], name);
    // One member is still on the board, so the FLUSHALL inside the name was not carried out as a
    // command.
    EXPECT_EQ(redis_->Cli("ZCARD 'qb:board:{quillbop.score}:all'"), "(integer) 1");
}

TEST_F(GameServerTest, AchievementsKeepTheBestProgressAndTheShareOfPlayers) {
    const std::string ada = SignIn("p:ada", "Ada");
    const std::string bob = SignIn("p:bob", "Bob");
    const std::string path = "/v1/achievements/quillbop.10points";
    EXPECT_EQ(Call("POST", path, R"({"percent":100})", ada).status, 200);
    // The same completion again must not raise the number of players who have it, which the share
    // checked at the end would reveal.
    EXPECT_EQ(Call("POST", path, R"({"percent":100})", ada).status, 200);  // counted once
    EXPECT_EQ(Call("POST", path, R"({"percent":40})", bob).status, 200);
    Reply lower = Call("POST", path, R"({"percent":10})", bob);
    // The answer gives the progress that is kept, not the one just sent: 10 after 40 leaves 40.
    EXPECT_EQ(lower.body["percent"], 40.0);
    for (const auto& [token, percent] : {std::pair{ada, 100.0}, std::pair{bob, 40.0}}) {
        Reply list = Call("GET", "/v1/achievements", {}, token);
        ASSERT_EQ(list.status, 200);
        ASSERT_EQ(list.body["achievements"].size(), 11u);
        const json& first = list.body["achievements"][0];
        EXPECT_EQ(first["id"], "quillbop.10points");
        EXPECT_EQ(first["percent"], percent);
        EXPECT_EQ(first["completed"], percent >= 100.0);
        // Two players have signed in and one has reached 100 percent, so the share is 1 of 2, or
        // 50. Ada's repeat counted twice would make it 100, and so would taking Bob's 40 for a
        // completion.
        EXPECT_EQ(first["playersPercent"], 50.0);
    }
}

TEST_F(GameServerTest, CrossOriginCallsOnlyForAllowedOrigins) {
    const std::string ada = SignIn("p:ada", "Ada");
    // An origin is compared as a whole, scheme included, which is why the allowed host under http
    // is refused.
    struct Case {
        const char* name;
        const char* origin;
        int preflight;
        const char* allowed;
    } const cases[] = {
        {"allowed origin", "https://play.example", 204, "https://play.example"},
        {"other origin", "https://evil.example", 403, ""},
        {"allowed host on another scheme", "http://play.example", 403, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply pre = Call("OPTIONS", "/v1/signin", {}, {},
                         {{"Origin", c.origin}, {"Access-Control-Request-Method", "POST"}});
        EXPECT_EQ(pre.status, c.preflight);
        Reply get = Call("GET", "/v1/achievements", {}, ada, {{"Origin", c.origin}});
        // The call itself succeeds for each origin. What differs is the header: without it a
        // browser does not let the foreign page read the answer.
        EXPECT_EQ(get.status, 200);
        EXPECT_EQ(get.header("Access-Control-Allow-Origin"), c.allowed);
    }
}

// Behind a trusted proxy each client is counted under the address the proxy forwarded; anyone
// else's X-Forwarded-For is ignored.
TEST_F(GameServerTest, AForwardedAddressCountsOnlyFromATrustedProxy) {
    StopServer();
    StartServer({}, [](server::ServerSettings& s) {
        s.trustedProxies = {"127.0.0.1"};
        // With one sign-in a minute, the second from an address is refused at once, so each status
        // tells which address the server counted.
        s.signInsPerMinute = 1;
    });
    now_ = kThursdayNoon - kThursdayNoon % 60;
    const struct {
        const char* name;
        const char* peer;
        const char* forwardedFor;
        int status;
    } kSteps[] = {
        {"first client behind the proxy", "127.0.0.1", "198.51.100.1", 200},
        {"first client again", "127.0.0.1", "198.51.100.1", 429},
        {"second client behind the proxy", "127.0.0.1", "198.51.100.2", 200},
        {"proxy with no header is a client too", "127.0.0.1", nullptr, 200},
        {"direct client naming a fresh address", "127.0.0.2", "198.51.100.3", 200},
        {"direct client naming another", "127.0.0.2", "198.51.100.4", 429},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.name);
        const std::string header =
            step.forwardedFor ? std::string("X-Forwarded-For: ") + step.forwardedFor + "\r\n" : "";
        EXPECT_EQ(SignInFrom(step.peer, "p:far", header), step.status);
    }
    // The clock is not moved during the steps, so this one minute names all their counters.
    const std::string minute = std::to_string(now_.load() / 60);
    for (const char* address : {"198.51.100.1", "198.51.100.2", "127.0.0.1", "127.0.0.2"}) {
        SCOPED_TRACE(address);
        EXPECT_NE(redis_->Cli(std::string("GET 'qb:addr:{") + address + "}:signin:" + minute + "'"),
                  "(nil)");
    }
    // This address was named by an untrusted peer, so no counter may exist under it.
    EXPECT_EQ(redis_->Cli("GET 'qb:addr:{198.51.100.3}:signin:" + minute + "'"), "(nil)");
}

TEST_F(GameServerTest, ProxiesAndConnectionLimitsComeFromTheSettings) {
    const std::string secret = R"("secret":"test-secret-0123456789abcdef-0123456789")";
    // A value of the wrong type stops ReadFile, while a value of the right type that cannot serve
    // gets through and is reported by Check. A row therefore fills in one of the two faults at
    // most.
    const struct {
        const char* name;
        std::string file;
        const char* readFault;   // part of ReadFile's error, "" when it reads
        const char* checkFault;  // part of Check's answer, "" when the settings serve
    } kCases[] = {
        {"defaults", "{" + secret + "}", "", ""},
        {"set",
         "{" + secret +
             R"(,"trustedProxies":["10.0.0.0/8","::1"],"workerThreads":4,"keepAliveSeconds":2,)"
             R"("keepAliveRequests":7,"readTimeoutSeconds":3,"writeTimeoutSeconds":9,)"
             R"("queuedConnections":20})",
         "", ""},
        {"proxies not a list", "{" + secret + R"(,"trustedProxies":"10.0.0.1"})",
         "trustedProxies must be a list", ""},
        {"proxy not text", "{" + secret + R"(,"trustedProxies":[10]})",
         "trustedProxies must be a list", ""},
        {"proxy not an address", "{" + secret + R"(,"trustedProxies":["10.0.0.0/40"]})", "",
         "trustedProxies: \"10.0.0.0/40\""},
        {"threads as text", "{" + secret + R"(,"workerThreads":"8"})",
         "workerThreads must be a whole number", ""},
        {"no threads", "{" + secret + R"(,"workerThreads":0})", "",
         "workerThreads must be from 1 to 1024"},
        {"endless keep-alive", "{" + secret + R"(,"keepAliveSeconds":100000})", "",
         "keepAliveSeconds must be from 1 to 300"},
        {"no read time", "{" + secret + R"(,"readTimeoutSeconds":0})", "",
         "readTimeoutSeconds must be from 1 to 300"},
        {"no queue", "{" + secret + R"(,"queuedConnections":0})", "",
         "queuedConnections must be from 1 to 100000"},
        {"queue as a fraction", "{" + secret + R"(,"queuedConnections":2.5})",
         "queuedConnections must be a whole number", ""},
        {"no achievements", "{" + secret + R"(,"achievements":[]})", "", ""},
        {"board a path cannot name", "{" + secret + R"(,"boards":["top/all"]})", "",
         "boards: the id \"top/all\" may hold only"},
        {"achievement with a space", "{" + secret + R"(,"achievements":["first win"]})", "",
         "achievements: the id \"first win\" may hold only"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "settings.json";
        std::ofstream(file) << c.file;
        server::ServerSettings s;
        std::string error;
        const bool read = server::ServerSettings::ReadFile(file.string(), &s, &error);
        // When reading fails, the settings are not judged further, so the row ends here.
        if (*c.readFault) {
            EXPECT_FALSE(read);
            EXPECT_NE(error.find(c.readFault), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(read) << error;
        const std::string why = s.Check();
        if (*c.checkFault)
            EXPECT_NE(why.find(c.checkFault), std::string::npos) << why;
        else
            EXPECT_EQ(why, "");
    }
    // The values as set.
    std::ofstream(dir_ / "settings.json") << kCases[1].file;
    // The loop left the last row's text in the file, so the "set" row has just been written again.
    // It is picked by position: a row inserted before it would change what is checked here.
    server::ServerSettings s;
    std::string error;
    ASSERT_TRUE(server::ServerSettings::ReadFile((dir_ / "settings.json").string(), &s, &error));
    EXPECT_EQ(s.trustedProxies, (std::vector<std::string>{"10.0.0.0/8", "::1"}));
    EXPECT_EQ(s.workerThreads, 4);
    EXPECT_EQ(s.keepAliveSeconds, 2);
    EXPECT_EQ(s.keepAliveRequests, 7);
    EXPECT_EQ(s.readTimeoutSeconds, 3);
    EXPECT_EQ(s.writeTimeoutSeconds, 9);
    EXPECT_EQ(s.queuedConnections, 20);
    const server::ServerSettings defaults;
    EXPECT_TRUE(defaults.trustedProxies.empty());

    // The variable stands for the file's list.
    ::setenv("QUILLBOP_SERVER_SECRET", kSecret, 1);
    ::setenv("QUILLBOP_TRUSTED_PROXIES", "192.0.2.1, 2001:db8::/32", 1);
    // argv takes pointers to writable characters, so the path needs a named string that lives as
    // long as argv is used.
    std::string settingsArg = (dir_ / "settings.json").string();
    char* argv[] = {const_cast<char*>("quillbop-server"), const_cast<char*>("--settings"),
                    settingsArg.data()};
    int exitCode = 0;
    auto fromEnv = server::ServerSettings::FromCommandLine(3, argv, &error, &exitCode);
    ASSERT_TRUE(fromEnv) << error;
    EXPECT_EQ(fromEnv->trustedProxies, (std::vector<std::string>{"192.0.2.1", "2001:db8::/32"}));
    ::setenv("QUILLBOP_TRUSTED_PROXIES", "192.0.2.1/8", 1);
    // With a prefix of 8 bits only the 192 belongs to the network, yet the address has bits set
    // after it. Such an entry is refused, and the variable's list goes through the same check as
    // the file's.
    EXPECT_FALSE(server::ServerSettings::FromCommandLine(3, argv, &error, &exitCode));
    EXPECT_NE(error.find("trustedProxies: \"192.0.2.1/8\""), std::string::npos) << error;
    ::unsetenv("QUILLBOP_TRUSTED_PROXIES");
    ::unsetenv("QUILLBOP_SERVER_SECRET");
}

// A raw connection to the server, closed when it goes.
struct Connection {
    // Stays at or returns to -1 when there is no connection, which callers check before use. The
    // object owns the descriptor and closes it, so it is held in place or behind a unique_ptr: a
    // copy would close the same number twice.
    int fd = -1;
    explicit Connection(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Connection() {
        if (fd >= 0)
            ::close(fd);
    }
    bool Send(const std::string& text) const {
        // MSG_NOSIGNAL turns a write to a connection the server has closed into an error. Without
        // it SIGPIPE would end the whole test program. A partial send also counts as false.
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }
};

// Connections that send nothing, stay open after their answer, or send a request a byte at a
// time outnumber the worker threads; a new client is still answered, because none of them
// keeps its thread for long. (They would hold it for the whole minute of keep-alive, or for as
// long as the bytes trickle, otherwise.)
TEST_F(GameServerTest, IdleAndSlowConnectionsDoNotHoldTheWorkers) {
    // In each row the held connections outnumber the two workers, by at least four to two, so a
    // new client can be served only if the server takes its threads back.
    const struct {
        const char* name;
        int idle, answered, slow;
    } kCases[] = {
        {"idle connections", 6, 0, 0},
        {"kept open after an answer", 0, 6, 0},
        {"slow requests", 0, 0, 4},
        {"all of them", 2, 2, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StopServer();
        StartServer({}, [](server::ServerSettings& s) {
            // The keep-alive time is long on purpose: a worker that waited it out on an idle
            // connection would be gone for a minute. The short read time is what should free the
            // workers from unfinished requests.
            s.workerThreads = 2;
            s.keepAliveSeconds = 60;
            s.readTimeoutSeconds = 2;
        });
        std::vector<std::unique_ptr<Connection>> held;
        for (int i = 0; i < c.idle; ++i)
            held.push_back(std::make_unique<Connection>(port_));
        for (int i = 0; i < c.answered; ++i) {
            held.push_back(std::make_unique<Connection>(port_));
            // Without "Connection: close" the server may keep this connection open after
            // answering. The answer is left unread, since only the hold on the worker matters.
            EXPECT_TRUE(held.back()->Send("GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        }
        std::atomic<bool> done{false};
        std::vector<std::thread> tricklers;
        for (int i = 0; i < c.slow; ++i) {
            held.push_back(std::make_unique<Connection>(port_));
            const Connection* conn = held.back().get();
            // The header line is left unfinished, so the bytes that trickle in afterwards extend
            // its value and the request does not complete.
            EXPECT_TRUE(conn->Send("GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
            // A byte comes every 200 ms against a read time of 2 s, so a limit on each single read
            // would not trip; the request as a whole needs one. 600 bytes bound the thread to
            // about two minutes. The pointer stays valid when the vector grows, because only the
            // unique_ptr moves, not the Connection.
            tricklers.emplace_back([conn, &done] {
                // A byte well within any single read's patience, until the server hangs up.
                for (int n = 0; n < 600 && !done && conn->Send("a"); ++n)
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
            });
        }
        for (const auto& h : held)
            ASSERT_GE(h->fd, 0);

        httplib::Client client("127.0.0.1", port_);
        // The client waits longer than the 40 seconds allowed below, so a late answer is measured
        // and reported as late instead of ending in the client's own timeout.
        client.set_connection_timeout(60);
        client.set_read_timeout(60);
        const auto start = std::chrono::steady_clock::now();
        httplib::Result r = client.Get("/v1/health");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The threads are told to stop and joined before the row can be left: destroying a
        // joinable std::thread ends the process, and the threads still use connections that held
        // owns.
        done = true;
        for (std::thread& t : tricklers)
            t.join();
        EXPECT_TRUE(r) << "no answer";
        if (!r)
            continue;
        EXPECT_EQ(r->status, 200);
        EXPECT_LT(seconds, 40.0);  // the held connections alone would keep it a minute or more
    }
}

}  // namespace

namespace {

// Sends `request` whole (or until the server stops taking it) and returns what came back, up to
// the server closing the connection.
std::string Exchange(int port, const std::string& request) {
    Connection c(port);
    if (c.fd < 0)
        return {};
    // Both directions have a limit, so neither a server that stops reading nor one that stays
    // silent can hang the test.
    timeval timeout{60, 0};
    ::setsockopt(c.fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(c.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // A large request does not fit into the socket's buffer at once, so send may take only part of
    // it; the loop goes on from where it stopped.
    for (size_t at = 0; at < request.size();) {
        const ssize_t n = ::send(c.fd, request.data() + at, request.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            break;  // the server hung up: its answer, if any, is waiting
        at += static_cast<size_t>(n);
    }
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = ::recv(c.fd, buf, sizeof buf, 0)) > 0;)
        answer.append(buf, static_cast<size_t>(n));
    return answer;
}

// "HTTP/1.1 " is nine characters long, so the status begins at index 9: "HTTP/1.1 200 OK" gives
// 200. An answer too short to hold a status gives 0, the same as no answer.
int StatusOf(const std::string& answer) {
    return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
}

}  // namespace

// httplib bounds each header line but not their number and keeps them all in memory: a request
// of endless short header lines (within the read deadline) would grow the server without end.
TEST_F(GameServerTest, ARequestPastItsSizeIsRefusedUnread) {
    StopServer();
    // The read deadline out of the way: only the size may stop a request.
    StartServer({}, [](server::ServerSettings& s) { s.readTimeoutSeconds = 300; });
    // 20 KiB is well within what an honest request may need and must pass; 8 << 20 is 8 MiB and
    // must not.
    const struct {
        const char* name;
        size_t headerBytes;
        bool answered;
    } kCases[] = {
        {"headers of 20 KiB", 20 * 1024, true},
        {"headers of 8 MiB", 8 << 20, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string request = "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        // Each line is only a dozen or so bytes, so a limit on the length of one line does not
        // trip and the sum is what counts. The numbers make the names differ.
        for (int i = 0; request.size() < c.headerBytes; ++i)
            request += "X-Pad-" + std::to_string(i) + ": v\r\n";
        request += "\r\n";
        const std::string answer = Exchange(port_, request);
        // For the refused request the check is merely "not 200": the server may hang up while
        // bytes are still on their way, and then the client can lose the answer and see 0.
        if (c.answered)
            EXPECT_EQ(StatusOf(answer), 200) << answer.substr(0, 200);
        else
            EXPECT_NE(StatusOf(answer), 200) << answer.substr(0, 200);
    }
    // The server goes on answering.
    EXPECT_EQ(Call("GET", "/v1/health").status, 200);
}

// A request naming many ranges of a file would get the file once per range in one answer, built
// whole in memory: a header of a few KiB could ask for gigabytes.
TEST_F(GameServerTest, ManyRangesOfAFileGetTheFileOnce) {
    const fs::path web = dir_ / "web";
    fs::create_directories(web);
    const std::string file(64 * 1024, 'q');
    std::ofstream(web / "game.wasm", std::ios::binary) << file;
    StopServer();
    StartServer({}, [&web](server::ServerSettings& s) { s.webDir = web.string(); });
    // One range and 200 more make 201, each from byte 0 to the end. The header value is 608
    // characters long, but honoring it would mean 201 times 64 KiB, about 12.6 MiB, for this small
    // file.
    std::string many = "bytes=0-";
    for (int i = 0; i < 200; ++i)
        many += ",0-";
    // A single range is honored with 206, and 0-99 is 100 bytes because both ends are included.
    // From two ranges on, the header is ignored and the whole file comes with 200, which HTTP
    // allows a server to do.
    const struct {
        const char* name;
        std::string range;
        int status;
        size_t bytes;
    } kCases[] = {
        {"no range", "", 200, file.size()},
        {"one range", "bytes=0-99", 206, 100},
        {"two ranges", "bytes=0-9,20-29", 200, file.size()},
        {"the whole file 201 times", many, 200, file.size()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(60);
        httplib::Headers headers;
        // The first row must send no Range header at all, which is not the same as an empty one.
        if (!c.range.empty())
            headers.emplace("Range", c.range);
        httplib::Result r = client.Get("/game.wasm", headers);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->body.size(), c.bytes);
    }
}

// A report whose boards could not be changed (the store refused half way) was answered 503, so
// its game sends it again with the same report id: it must then be applied, not be taken for a
// duplicate of itself and lost.
TEST_F(GameServerTest, AReportThatFailedHalfWayIsAppliedWhenSentAgain) {
    const std::string ada = SignIn("p:ada", "Ada");
    const json id = {{"reportId", "r-9"}};
    // The store takes the report id but refuses the boards' change.
    ASSERT_EQ(redis_->Cli("ACL SETUSER default -zadd"), "OK");
    // Taking ZADD away from Redis' default user makes the change of the boards fail while other
    // commands still work, which puts the failure between the report id and the score.
    EXPECT_EQ(Report(ada, 70, id).status, 503);
    ASSERT_EQ(redis_->Cli("ACL SETUSER default +zadd"), "OK");
    // The same id comes again after the permission is restored. Duplicate must be false and the
    // score must be on both boards: a mark left by the failed attempt does not mean that the
    // report was applied.
    Reply again = Report(ada, 70, id);
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["duplicate"].get<bool>());
    EXPECT_EQ(again.body["allTime"], (json{{"score", 70}, {"rank", 1}}));
    EXPECT_EQ(again.body["week"], (json{{"score", 70}, {"rank", 1}}));
    // Applied now: a third send is the duplicate.
    Reply third = Report(ada, 70, id);
    EXPECT_TRUE(third.body["duplicate"].get<bool>());
    EXPECT_EQ(Board(ada, "all").body["me"]["score"], 70);
    // A mark of before this change (always "1") still means applied.
    ASSERT_EQ(redis_->Cli("SET 'qb:player:{p:ada}:report:r-old' 1 EX 60"), "OK");
    // The mark is written by hand in its old form. The report carries 90, which would beat 70, so
    // the unchanged best below proves that it was taken as a duplicate and not applied.
    EXPECT_TRUE(Report(ada, 90, {{"reportId", "r-old"}}).body["duplicate"].get<bool>());
    EXPECT_EQ(Board(ada, "all").body["me"]["score"], 70);
}

// Connections beyond the worker threads wait for one, but only so many: past the queue a
// connection is answered 503 at once and closed, so a flood of connections cannot pile up open
// sockets until the process has none left (for Redis, for the game's files, for new clients).
TEST_F(GameServerTest, ConnectionsPastTheQueueAreRefusedAtOnce) {
    StopServer();
    StartServer({}, [](server::ServerSettings& s) {
        // One worker and one place in the queue leave room for two connections, so four of the six
        // must be refused. The long times keep the first holder from being dropped during the
        // test, which would free a place.
        s.workerThreads = 1;
        s.queuedConnections = 1;
        s.keepAliveSeconds = 300;
        s.readTimeoutSeconds = 300;
    });
    // Each sends half a request and holds: the first takes the thread for as long as it likes,
    // the next one waits; the others are beyond the queue.
    constexpr int kConnections = 6;
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < kConnections; ++i) {
        held.push_back(std::make_unique<Connection>(port_));
        ASSERT_GE(held.back()->fd, 0);
        EXPECT_TRUE(held.back()->Send("GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
    }
    // The refused ones answer at once (two at most are kept: the thread's and the queued one;
    // which of the later ones got the queue's place depends on when the thread took the first).
    std::vector<std::string> answers(kConnections);
    // Takes whatever has arrived on each connection without waiting and returns how many have been
    // answered so far. MSG_DONTWAIT is needed because a read on a held connection would block, as
    // nothing is sent to it.
    auto refused = [&] {
        int n = 0;
        for (int i = 0; i < kConnections; ++i) {
            char buf[512];
            const ssize_t got = ::recv(held[i]->fd, buf, sizeof buf, MSG_DONTWAIT);
            if (got > 0)
                answers[i].append(buf, static_cast<size_t>(got));
            n += answers[i].empty() ? 0 : 1;
        }
        return n;
    };
    EXPECT_TRUE(qbtest::WaitFor([&] { return refused() >= kConnections - 2; }, 60.0));
    EXPECT_TRUE(answers[0].empty()) << "the first connection found the queue empty";
    for (int i = 1; i < kConnections; ++i) {
        SCOPED_TRACE(i);
        // One of the later connections may hold the place in the queue and have no answer; it is
        // skipped, not counted as an error.
        if (answers[i].empty())
            continue;
        EXPECT_EQ(StatusOf(answers[i]), 503) << answers[i];
        // The body begins after the blank line that ends the headers, four characters past the
        // place found. The raw text is split by hand because these sockets do not go through
        // httplib.
        const size_t body = answers[i].find("\r\n\r\n");
        ASSERT_NE(body, std::string::npos);
        EXPECT_EQ(json::parse(answers[i].substr(body + 4), nullptr, false).value("error", ""),
                  "unavailable");
        EXPECT_NE(answers[i].find("Retry-After: 1"), std::string::npos);
    }
    // Once the holders go, new clients are answered again.
    held.clear();
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(60);
    // The worker has to notice that its holder is gone, and until then a new client may still get
    // 503, so the call is repeated until a 200 comes or a minute has passed.
    EXPECT_TRUE(qbtest::WaitFor(
        [&] {
            httplib::Result r = client.Get("/v1/health");
            return r && r->status == 200;
        },
        60.0));
}

// A game without achievements lists none; the store is not asked for an empty list (which it
// refuses as a malformed command).
TEST_F(GameServerTest, NoAchievementsListsNone) {
    StopServer();
    StartServer({}, [](server::ServerSettings& s) { s.achievements.clear(); });
    const std::string ada = SignIn("p:ada", "Ada");
    Reply list = Call("GET", "/v1/achievements", {}, ada);
    EXPECT_EQ(list.status, 200) << list.body.dump();
    EXPECT_TRUE(list.body["achievements"].empty());
    // With the list empty, an id that the default settings know is unknown here, so reporting
    // progress for it is a 404.
    EXPECT_EQ(Call("POST", "/v1/achievements/quillbop.10points", R"({"percent":100})", ada).status,
              404);
}

// The Keep-Alive header of an answer tells the limits the server keeps to, so a client does not
// reuse a connection the server is about to close.
TEST_F(GameServerTest, KeepAliveTellsTheServersLimits) {
    // The first row sets 5 and 100 explicitly, so it checks how those numbers appear in the header
    // and not that they are the defaults.
    const struct {
        const char* name;
        int seconds, requests;
        const char* header;
    } kCases[] = {
        {"defaults", 5, 100, "timeout=5, max=100"},
        {"set", 2, 7, "timeout=2, max=7"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StopServer();
        StartServer({}, [&c](server::ServerSettings& s) {
            s.keepAliveSeconds = c.seconds;
            s.keepAliveRequests = c.requests;
        });
        httplib::Client client("127.0.0.1", port_);
        // With keep-alive off, httplib's client sends "Connection: close", and the answer would
        // have no limits to announce.
        client.set_keep_alive(true);
        client.set_read_timeout(60);
        httplib::Result r = client.Get("/v1/health");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->get_header_value("Keep-Alive"), c.header);
    }
}

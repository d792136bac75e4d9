// The network game service's client side against a scripted transport: sign-in before the
// first call, reports kept in the outbox and sent in order with backoff, across restarts, the
// refusals that drop a report, a second sign-in when a token is refused, failed loads.
#include "platform/gameservices/network/NetworkGameServices.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using platform::HttpRequest;
using platform::HttpResponse;

// Keeps every request until the test answers it.
class ScriptedTransport : public platform::HttpTransport {
  public:
    struct Pending {
        HttpRequest request;
        Done done;
    };
    explicit ScriptedTransport(std::deque<Pending>* pending) : pending_(pending) {}
    void Send(HttpRequest request, Done done) override {
        pending_->push_back({std::move(request), std::move(done)});
    }

  private:
    std::deque<Pending>* pending_;
};

HttpResponse Answer(int status, json body = json::object()) {
    HttpResponse r;
    r.status = status;
    r.body = body.dump();
    if (status == 0)
        r.error = "Couldn't connect to server";
    return r;
}

class NetworkGameServicesTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }

    // A launch of the game on the data in `sub` (a folder of the test's own).
    void Start(const std::string& sub = "data") {
        services.reset();
        pending.clear();
        std::filesystem::create_directories(dir.File(sub));
        data = dir.File(sub);
        platform::NetworkGameServicesOptions o;
        o.dataDir = data;
        o.localPlayerAlias = "Ada";
        o.achievementIds = {"a.one"};
        services = std::make_unique<platform::NetworkGameServices>(
            engine, o, std::make_unique<ScriptedTransport>(&pending), nullptr);
        bool signedIn = false;
        services->Authenticate([&signedIn](bool ok, const std::string&) { signedIn = ok; });
        Frames(2);
        ASSERT_TRUE(signedIn);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.TickHeadless();
    }
    // Runs frames for `seconds` of real time.
    void Seconds(double seconds) {
        const double end = engine.time().unscaledTime + seconds;
        while (engine.time().unscaledTime < end - 1e-9)
            engine.TickHeadless();
    }
    // The request now with the transport, answered; a frame later the next one goes out.
    HttpRequest Reply(HttpResponse response) {
        EXPECT_EQ(pending.size(), 1u);
        if (pending.empty())
            return {};
        ScriptedTransport::Pending p = std::move(pending.front());
        pending.pop_front();
        p.done(std::move(response));
        Frames(1);
        return p.request;
    }
    HttpResponse Token(const std::string& token = "t1") { return Answer(200, {{"token", token}}); }
    // Signs in through a first call, so the next calls go straight out.
    void SignInFirst() {
        services->LoadAchievements({});
        Frames(1);
        Reply(Token());
        Reply(Answer(200, {{"achievements", json::array()}}));
    }
    json Outbox() {
        return json::parse(std::ifstream(data / platform::NetworkGameServicesOptions::kOutboxFile));
    }

    platform::test::TempDir dir;
    std::filesystem::path data;
    engine::Engine engine;
    std::deque<ScriptedTransport::Pending> pending;
    std::unique_ptr<platform::NetworkGameServices> services;
};

TEST_F(NetworkGameServicesTest, ReportsWaitOfflineThenGoInOrderWithBackoff) {
    std::vector<std::string> answers;
    auto note = [&answers](bool ok, const std::string& why) { answers.push_back(ok ? "ok" : why); };
    services->ReportScore("board", 10, {}, note);
    services->ReportScore("board", 20, {}, note);
    Frames(1);
    EXPECT_EQ(Outbox()["reports"].size(), 2u);
    // No answer: the first report says so once, and waits 1 s, then 2 s.
    const HttpRequest signin = Reply(Answer(0));
    EXPECT_EQ(signin.path, "/v1/signin");
    EXPECT_EQ(json::parse(signin.body)["name"], "Ada");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].find("kept to send later"), std::string::npos);
    Seconds(0.9);
    EXPECT_TRUE(pending.empty());
    Seconds(0.2);
    Reply(Answer(0));
    Seconds(1.9);
    EXPECT_TRUE(pending.empty());
    Seconds(0.2);
    EXPECT_EQ(answers.size(), 1u);  // later attempts are silent
    // The server answers: sign-in, then the reports oldest first, each with its own id.
    Reply(Token());
    const HttpRequest first = Reply(Answer(200));
    const HttpRequest second = Reply(Answer(200));
    EXPECT_EQ(first.path, "/v1/boards/board/scores");
    EXPECT_EQ(first.token, "t1");
    const json firstBody = json::parse(first.body), secondBody = json::parse(second.body);
    EXPECT_EQ(firstBody["score"], 10);
    EXPECT_EQ(secondBody["score"], 20);
    EXPECT_TRUE(firstBody["reportId"].is_string() && !firstBody["reportId"].empty());
    EXPECT_NE(firstBody["reportId"], secondBody["reportId"]);
    EXPECT_EQ(answers, (std::vector<std::string>{answers[0], "ok"}));
    EXPECT_TRUE(Outbox()["reports"].empty());
    EXPECT_EQ(services->outboxSize(), 0u);
}

TEST_F(NetworkGameServicesTest, TheOutboxOutlivesTheGame) {
    services->ReportScore("board", 33, {}, {});
    Frames(1);
    Reply(Answer(0));
    const std::string player = json::parse(
        std::ifstream(data / platform::NetworkGameServicesOptions::kPlayerFile))["playerId"];
    const json kept = Outbox()["reports"][0]["reportId"];
    Start();  // the next launch: same player, same report id
    Frames(1);
    const HttpRequest signin = Reply(Token());
    EXPECT_EQ(json::parse(signin.body)["playerId"], player);
    const HttpRequest report = Reply(Answer(200));
    EXPECT_EQ(json::parse(report.body), (json{{"score", 33}, {"reportId", kept}}));
    services->ReportScore("board", 34, {}, {});
    Frames(1);
    EXPECT_NE(json::parse(Reply(Answer(200)).body)["reportId"], kept);
}

// The server applies a report id once and answers later ones as duplicates, so a new report
// must never carry an id already sent, whatever became of the outbox file between launches
// (lost, damaged, or older than the last report: a browser's storage that missed the last
// write, a full disk that kept the older file).
TEST_F(NetworkGameServicesTest, ANewReportNeverReusesAnIdTheServerHasSeen) {
    const struct {
        const char* name;
        void (*change)(const std::filesystem::path& outbox, const std::string& before);
    } cases[] = {
        {"kept as it was", [](const std::filesystem::path&, const std::string&) {}},
        {"lost",
         [](const std::filesystem::path& f, const std::string&) { std::filesystem::remove(f); }},
        {"damaged", [](const std::filesystem::path& f,
                       const std::string&) { std::ofstream(f) << "{\"next\": 3, \"rep"; }},
        {"older than the last report",
         [](const std::filesystem::path& f, const std::string& before) {
             std::ofstream(f) << before;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.name);
        const std::filesystem::path outbox =
            data / platform::NetworkGameServicesOptions::kOutboxFile;
        std::set<std::string> seen;  // the server's memory of report ids
        services->ReportScore("board", 1, {}, {});
        Frames(1);
        Reply(Token());
        seen.insert(json::parse(Reply(Answer(200)).body)["reportId"].get<std::string>());
        std::ostringstream before;
        before << std::ifstream(outbox).rdbuf();
        services->ReportScore("board", 2, {}, {});
        Frames(1);
        seen.insert(json::parse(Reply(Answer(200)).body)["reportId"].get<std::string>());
        ASSERT_EQ(seen.size(), 2u);

        c.change(outbox, before.str());
        Start(c.name);
        services->ReportScore("board", 3, {}, {});
        Frames(1);
        Reply(Token());
        const json body = json::parse(Reply(Answer(200)).body);
        EXPECT_EQ(body["score"], 3);
        EXPECT_EQ(seen.count(body["reportId"].get<std::string>()), 0u) << body.dump();
    }
}

// The browser build copies the data folder to lasting storage when told of a write: each
// change of the outbox tells (a report kept, a report the server took).
TEST_F(NetworkGameServicesTest, TheWriteListenerHearsOfEveryOutboxChange) {
    int writes = 0;
    services->SetWriteListener([&writes] { ++writes; });
    services->ReportScore("board", 8, {}, {});
    Frames(1);
    EXPECT_EQ(writes, 1);
    Reply(Token());
    Reply(Answer(200));
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(Outbox()["reports"].empty());
}

TEST_F(NetworkGameServicesTest, WhatTheServerRefusesForGoodIsDropped) {
    const struct {
        const char* name;
        int status;
        bool kept;
    } cases[] = {
        {"refused as malformed", 400, false},
        {"unknown board", 404, false},
        {"rate limited", 429, true},
        {"server failing", 503, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.name);
        services->ReportScore("board", 5, {}, {});
        Frames(1);
        Reply(Token());
        Reply(Answer(c.status, {{"error", "x"}, {"reason", "because"}}));
        EXPECT_EQ(services->outboxSize(), c.kept ? 1u : 0u);
    }
}

TEST_F(NetworkGameServicesTest, ARefusedTokenSignsInAgainOnce) {
    services->ReportScore("board", 7, {}, {});
    Frames(1);
    Reply(Token("old"));
    Reply(Answer(401, {{"error", "bad_token"}, {"reason", "expired"}}));
    const HttpRequest again = Reply(Token("new"));
    EXPECT_EQ(again.path, "/v1/signin");
    const HttpRequest report = Reply(Answer(200));
    EXPECT_EQ(report.token, "new");
    EXPECT_EQ(services->outboxSize(), 0u);
}

TEST_F(NetworkGameServicesTest, LoadsGiveRanksOrAnErrorWithoutScores) {
    std::vector<platform::LeaderboardLoadResult> results;
    auto load = [&] {
        services->LoadScores(
            {"board", platform::LeaderboardUserScope::Global, platform::LeaderboardTimeScope::Week,
             4},
            [&results](const platform::LeaderboardLoadResult& r) { results.push_back(r); });
        Frames(1);
    };
    load();
    Reply(Token());
    const HttpRequest get = Reply(Answer(
        200, {{"top", {{{"rank", 1}, {"playerId", "p:bob"}, {"name", "Bob"}, {"score", 90}}}},
              {"me", {{"rank", 1200000}, {"score", 4}}}}));
    EXPECT_EQ(get.path, "/v1/boards/board?scope=week&top=4");
    load();
    Reply(Answer(0));
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0].scores && results[0].localPlayerScore);
    EXPECT_EQ((*results[0].scores)[0].player.alias, "Bob");
    EXPECT_EQ(results[0].localPlayerScore->rank, 1200000);
    EXPECT_EQ(results[0].localPlayerScore->player.alias, "Ada");
    EXPECT_FALSE(results[1].scores);
    EXPECT_NE(results[1].error.find("cannot be reached"), std::string::npos);
}

// What a server (or whatever answers in its place: a captive portal, a broken proxy) sends is
// taken only when it has the shape the server gives; anything else is a failed load, so the
// game keeps what it showed and never takes a bad rank or score into its saved best.
TEST_F(NetworkGameServicesTest, MalformedBoardAnswersFailTheLoad) {
    const json bob = {{"rank", 1}, {"playerId", "p:bob"}, {"name", "Bob"}, {"score", 90}};
    auto with = [&bob](const char* key, json value) {
        json row = bob;
        row[key] = std::move(value);
        return json{{"top", {row}}};
    };
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"not JSON", "<html>sign in to the wifi</html>"},
        {"a list", "[1, 2]"},
        {"top not a list", R"({"top": {"rank": 1}})"},
        {"a row not an object", R"({"top": [1]})"},
        {"player id a number", with("playerId", 5).dump()},
        {"player id not an id", with("playerId", "p bob\n").dump()},
        {"name a number", with("name", 7).dump()},
        {"score as text", with("score", "90").dump()},
        {"negative score", with("score", -5).dump()},
        {"fractional score", with("score", 1.5).dump()},
        {"score past any integer", with("score", 1e300).dump()},
        {"rank zero", with("rank", 0).dump()},
        {"rank as text", with("rank", "1").dump()},
        {"own entry as text", json{{"top", {bob}}, {"me", "first"}}.dump()},
        {"own score as text", json{{"top", {bob}}, {"me", {{"rank", 1}, {"score", "4"}}}}.dump()},
        {"own rank missing", json{{"top", {bob}}, {"me", {{"score", 4}}}}.dump()},
    };
    SignInFirst();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<platform::LeaderboardLoadResult> results;
        services->LoadScores(
            {"board", platform::LeaderboardUserScope::Global, platform::LeaderboardTimeScope::Week,
             4},
            [&results](const platform::LeaderboardLoadResult& r) { results.push_back(r); });
        Frames(1);
        HttpResponse r;
        r.status = 200;
        r.body = c.body;
        EXPECT_NO_THROW(Reply(r));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].scores);
        EXPECT_FALSE(results[0].localPlayerScore);
        EXPECT_NE(results[0].error.find("malformed"), std::string::npos) << results[0].error;
    }
}

// Within a well-formed answer: no more rows than asked for, and a name that breaks the name
// rule (a line break, a control character) is shown as no name rather than drawn.
TEST_F(NetworkGameServicesTest, BoardAnswersGiveAtMostTheRowsAskedForWithSafeNames) {
    json rows = json::array();
    for (int i = 1; i <= 50; ++i)
        rows.push_back({{"rank", i},
                        {"playerId", "p:" + std::to_string(i)},
                        {"name", i == 2 ? "two\nlines" : "P" + std::to_string(i)},
                        {"score", 1000 - i}});
    std::vector<platform::LeaderboardLoadResult> results;
    services->LoadScores(
        {"board", platform::LeaderboardUserScope::Global, platform::LeaderboardTimeScope::Week, 4},
        [&results](const platform::LeaderboardLoadResult& r) { results.push_back(r); });
    Frames(1);
    Reply(Token());
    Reply(Answer(200, {{"top", rows}, {"me", nullptr}}));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].scores);
    ASSERT_EQ(results[0].scores->size(), 4u);
    EXPECT_EQ((*results[0].scores)[0].player.alias, "P1");
    EXPECT_EQ((*results[0].scores)[1].player.alias, "");
    EXPECT_EQ((*results[0].scores)[3].value, 996);
    EXPECT_FALSE(results[0].localPlayerScore);
}

TEST_F(NetworkGameServicesTest, MalformedAchievementAnswersFailTheLoad) {
    const json one = {{"id", "a.one"}, {"percent", 40.0}, {"completed", false}};
    auto with = [&one](const char* key, json value) {
        json a = one;
        a[key] = std::move(value);
        return json{{"achievements", {a}}};
    };
    const struct {
        const char* name;
        std::string body;
        std::optional<double> percent;  // the percent taken, when the answer is taken
    } cases[] = {
        {"well formed", with("percent", 40.0).dump(), 40.0},
        {"percent above 100", with("percent", 250).dump(), 100.0},
        {"not JSON", "oops", std::nullopt},
        {"an entry not an object", R"({"achievements": ["a.one"]})", std::nullopt},
        {"id a number", with("id", 3).dump(), std::nullopt},
        {"percent as text", with("percent", "40").dump(), std::nullopt},
        {"completed a number", with("completed", 1).dump(), std::nullopt},
    };
    SignInFirst();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::optional<std::vector<platform::Achievement>>> results;
        services->LoadAchievements(
            [&results](const std::optional<std::vector<platform::Achievement>>& list) {
                results.push_back(list);
            });
        Frames(1);
        HttpResponse r;
        r.status = 200;
        r.body = c.body;
        EXPECT_NO_THROW(Reply(r));
        ASSERT_EQ(results.size(), 1u);
        ASSERT_EQ(results[0].has_value(), c.percent.has_value());
        if (c.percent) {
            ASSERT_EQ(results[0]->size(), 1u);
            EXPECT_EQ((*results[0])[0].percentComplete, *c.percent);
        }
    }
}

// An outbox or player file damaged on the device (a bad disk, a hand edit) never stops the
// game: entries that cannot be sent are dropped, the others go as before.
TEST_F(NetworkGameServicesTest, DamagedOutboxEntriesAreDroppedAndTheRestSent) {
    services.reset();
    const json good = {{"kind", "score"}, {"board", "board"}, {"score", 12}, {"reportId", "r1.x"}};
    auto with = [&good](const char* key, json value) {
        json e = good;
        e[key] = std::move(value);
        return e;
    };
    const json reports = {
        with("score", "12"),
        with("board", 5),
        with("board", "a/../b?c"),
        with("kind", 1),
        with("reportId", json::array()),
        {{"kind", "achievement"}, {"id", "a.one"}, {"percent", "x"}, {"reportId", "r2.x"}},
        good,
        {{"kind", "achievement"}, {"id", "a.one"}, {"percent", 100.0}, {"reportId", "r3.x"}},
    };
    std::ofstream(data / platform::NetworkGameServicesOptions::kOutboxFile)
        << json{{"next", "many"}, {"reports", reports}}.dump();
    ASSERT_NO_THROW(Start());
    Frames(1);
    EXPECT_EQ(services->outboxSize(), 2u);
    Reply(Token());
    const HttpRequest score = Reply(Answer(200));
    EXPECT_EQ(score.path, "/v1/boards/board/scores");
    EXPECT_EQ(json::parse(score.body), (json{{"score", 12}, {"reportId", "r1.x"}}));
    const HttpRequest achievement = Reply(Answer(200));
    EXPECT_EQ(achievement.path, "/v1/achievements/a.one");
    EXPECT_EQ(services->outboxSize(), 0u);
}

TEST_F(NetworkGameServicesTest, APlayerFileTheServerWouldRefuseMakesANewPlayer) {
    const struct {
        const char* name;
        json file;
    } cases[] = {
        {"id not an id", {{"playerId", "p ada\r\n"}, {"secret", std::string(48, 'a')}}},
        {"secret too short", {{"playerId", "p:ada"}, {"secret", "abc"}}},
        {"secret with a quote", {{"playerId", "p:ada"}, {"secret", std::string(47, 'a') + "\""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.name);
        services.reset();
        std::ofstream(data / platform::NetworkGameServicesOptions::kPlayerFile) << c.file.dump();
        Start(c.name);
        services->ReportScore("board", 1, {}, {});
        Frames(1);
        const json signin = json::parse(Reply(Token()).body);
        EXPECT_NE(signin["playerId"], c.file["playerId"]);
        EXPECT_EQ(signin["secret"].get<std::string>().size(), 48u);
    }
}

// The completion's notice shows when it is reported, also while the report waits offline, and
// once: not again for a second report, nor for one the server's list already has complete.
TEST(NetworkGameServicesNoticeTest, ACompletionShowsItsNoticeOnceEvenOffline) {
    platform::test::TempDir dir;
    engine::EngineConfig config;
    config.assetsRoot = QB_TEST_ASSETS_DIR;
    engine::Engine engine(config);
    std::deque<ScriptedTransport::Pending> pending;
    platform::NetworkGameServicesOptions o;
    o.dataDir = dir.File("data");
    std::filesystem::create_directories(o.dataDir);
    o.achievementIds = {"a.one", "a.two"};
    platform::NetworkGameServices services(engine, o, std::make_unique<ScriptedTransport>(&pending),
                                           nullptr);
    services.Authenticate({});
    for (int i = 0; i < 2; ++i)
        engine.TickHeadless();
    const auto answerAll = [&](const HttpResponse& r) {
        while (!pending.empty()) {
            ScriptedTransport::Pending p = std::move(pending.front());
            pending.pop_front();
            p.done(r);
            engine.TickHeadless();
        }
    };
    // The server's list: "a.two" was completed on another launch.
    bool loaded = false;
    services.LoadAchievements([&](const auto& list) { loaded = list.has_value(); });
    engine.TickHeadless();
    ScriptedTransport::Pending signin = std::move(pending.front());
    pending.pop_front();
    signin.done(Answer(200, {{"token", "t1"}}));
    engine.TickHeadless();
    answerAll(
        Answer(200, {{"achievements",
                      json::array({{{"id", "a.two"}, {"completed", true}, {"percent", 100.0}}})}}));
    ASSERT_TRUE(loaded);

    platform::Achievement one{"a.one"};
    one.percentComplete = 100.0;
    services.ReportAchievement(one, {});
    EXPECT_EQ(services.screens().noticeShown(), "a.one") << "shown before the server answers";
    answerAll(Answer(0));  // offline: the report stays in the outbox
    for (double t = 0.0; t < platform::GameServicesScreens::kNoticeSeconds + 0.5; t += 0.05)
        engine.Tick(0.05);
    EXPECT_EQ(services.screens().noticeShown(), "");
    services.ReportAchievement(one, {});
    platform::Achievement two{"a.two"};
    two.percentComplete = 100.0;
    services.ReportAchievement(two, {});
    EXPECT_EQ(services.screens().noticeShown(), "") << "no second notice for either";
}

}  // namespace

// The game as the shared server's client, end to end: the real quillbop-server on a real Redis
// and headless games with their own data directories, read through their traces.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServerProcesses.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kSecret = "end-to-end-secret-0123456789abcdefghij";

// One play worth `points` (and the cube's own rolls), then the result screen for a while.
std::string PlayScript(int points) {
    return "1.0 call StartHomeEndState\n"
           "1.8 call ZuDataManager.AddCurrentScore " +
           std::to_string(points) +
           " wall\n"
           "3.0 call StartPlayDeadBeginState\n"
           "3.5 call StartPlayEndState\n"
           "9.0 quit\n";
}

std::vector<json> TraceLines(const fs::path& file) {
    std::vector<json> out;
    std::istringstream in(qbtest::ReadText(file));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            out.push_back(json::parse(line));
    return out;
}

class EndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ = fs::path(::testing::TempDir()) /
                ("qb-e2e-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work_);
        fs::create_directories(work_);
        redis_ = std::make_unique<qbtest::RedisServer>(work_ / "redis");
        ASSERT_TRUE(redis_->ready()) << "redis-server did not start";
        port_ = qbtest::FreePort();
    }

    // The server program, with `settings` (a JSON object's members) as its settings file.
    void StartServer(const std::string& settings = {}) {
        std::vector<std::string> args = {QB_SERVER_EXE, "--listen",
                                         "127.0.0.1:" + std::to_string(port_), "--redis",
                                         redis_->address()};
        if (!settings.empty()) {
            std::ofstream(work_ / "settings.json") << "{" << settings << "}";
            args.push_back("--settings");
            args.push_back((work_ / "settings.json").string());
        }
        server_ = qbtest::Child(args, (work_ / "server.log").string(),
                                {std::string("QUILLBOP_SERVER_SECRET=") + kSecret});
        ASSERT_TRUE(qbtest::WaitFor([this] {
            httplib::Client c("127.0.0.1", port_);
            auto r = c.Get("/v1/health");
            return r && r->status == 200;
        })) << qbtest::ReadText(work_ / "server.log");
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // A headless game of player `name` with its own data; its trace.
    std::vector<json> Play(const std::string& name, const std::string& script) {
        const fs::path home = work_ / name;
        fs::create_directories(home / "config");
        std::ofstream(home / "config" / "settings.json")
            << json{{"gameServices", {{"playerAlias", name}}}}.dump();
        std::ofstream(home / "script.txt") << script;
        const std::string cmd =
            std::string(QB_EXE) + " --headless --seed 5" +
            " --now 2026-12-24T10:00:00 --data-dir " + (home / "data").string() + " --config-dir " +
            (home / "config").string() + " --script " + (home / "script.txt").string() +
            " --game-services " + Url() + " --trace " + (home / "trace.jsonl").string() + " 2>" +
            (home / "stderr.txt").string();
        EXPECT_EQ(std::system(cmd.c_str()), 0) << qbtest::ReadText(home / "stderr.txt");
        return TraceLines(home / "trace.jsonl");
    }

    std::string PlayerIdOf(const std::string& name) {
        return json::parse(qbtest::ReadText(work_ / name / "data" / "GameServicesPlayer.json"))
            .value("playerId", "");
    }

    // A player straight through the API, for a board with more players than games.
    void Seed(const std::string& id, const std::string& name, int score) {
        httplib::Client c("127.0.0.1", port_);
        auto in = c.Post("/v1/signin",
                         json{{"playerId", id},
                              {"secret", "seeded-secret-cccccccccccccccccccccccccccc"},
                              {"name", name}}
                             .dump(),
                         "application/json");
        ASSERT_TRUE(in && in->status == 200);
        const std::string token = json::parse(in->body)["token"];
        auto r = c.Post("/v1/boards/quillbop.score/scores", {{"Authorization", "Bearer " + token}},
                        json{{"score", score}}.dump(), "application/json");
        ASSERT_TRUE(r && r->status == 200);
    }

    fs::path work_;
    std::unique_ptr<qbtest::RedisServer> redis_;
    qbtest::Child server_;
    int port_ = 0;
};

// The text lines a trace wrote for paths ending in `suffix`, in order.
std::vector<std::string> Texts(const std::vector<json>& trace, const std::string& suffix) {
    std::vector<std::string> out;
    for (const json& j : trace) {
        if (j["ev"] != "text")
            continue;
        const std::string path = j["path"];
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(j["value"]);
    }
    return out;
}

TEST_F(EndToEndTest, AnotherPlayersScoreReachesTheResultScreen) {
    StartServer();
    Seed("p:cid", "Cid", 3);
    const std::vector<json> ada = Play("Ada", PlayScript(500));
    const std::vector<json> bob = Play("Bob", PlayScript(100));

    // Ada's report took her to the top.
    EXPECT_EQ(Texts(ada, "Navigation Bar/Rank Container/Curr Rank").back(), "1");
    // Bob's result screen: Ada first in this week's top three, Bob's own rank below hers.
    // (The rows are written when the weekly board arrives and again as the block enters.)
    const struct {
        const char* item;
        const char* name;
        const char* rank;
    } rows[] = {{"Item 0", "Ada", "1"}, {"Item 1", "Bob", "2"}, {"Item 2", "Cid", "3"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        const std::string base = std::string("Leaderboard Container/") + row.item;
        const auto names = Texts(bob, base + "/Name");
        const auto ranks = Texts(bob, base + "/Rank");
        ASSERT_FALSE(names.empty());
        ASSERT_FALSE(ranks.empty());
        EXPECT_EQ(names.back(), row.name);
        EXPECT_EQ(ranks.back(), row.rank);
    }
    EXPECT_EQ(Texts(bob, "Navigation Bar/Rank Container/Curr Rank").back(), "2");
    for (const json& j : bob)
        EXPECT_NE(j["ev"], "log") << j.dump();
}

TEST_F(EndToEndTest, AScoreMadeOfflineArrivesOnceTheServerAnswers) {
    // No server yet: the run's report waits in the data directory; the load's failure is a
    // warning and the board stays as it was.
    const std::vector<json> offline = Play("Ada", PlayScript(70));
    bool warned = false;
    for (const json& j : offline)
        if (j["ev"] == "log" &&
            j["msg"].get<std::string>().find("cannot be reached") != std::string::npos)
            warned = true;
    EXPECT_TRUE(warned);
    const json outbox =
        json::parse(qbtest::ReadText(work_ / "Ada" / "data" / "GameServicesOutbox.json"));
    ASSERT_EQ(outbox["reports"].size(), 1u);
    const int64_t score = outbox["reports"][0]["score"];
    EXPECT_GE(score, 70);

    StartServer();
    const std::vector<json> online = Play("Ada", "6.0 quit\n");
    Play("Ada", "6.0 quit\n");  // a third start has nothing left to send
    const std::string id = PlayerIdOf("Ada");
    EXPECT_EQ(redis_->Cli("HGET 'qb:player:{" + id + "}' reports"), "\"1\"");
    EXPECT_EQ(redis_->Cli("ZSCORE 'qb:board:{quillbop.score}:all' " + id),
              "\"" + std::to_string(score) + "\"");
    EXPECT_TRUE(
        json::parse(qbtest::ReadText(work_ / "Ada" / "data" / "GameServicesOutbox.json"))["reports"]
            .empty());
}

// Two players' devices behind one load balancer that the server trusts: each is limited on its
// own address, and the balancer's address counts nothing.
TEST_F(EndToEndTest, ClientsBehindATrustedProxyAreLimitedSeparately) {
    StartServer(R"("trustedProxies": ["127.0.0.0/8"], "signInsPerMinute": 2)");
    auto signIn = [this](const std::string& client, const std::string& id) {
        httplib::Client proxy("127.0.0.1", port_);
        proxy.set_read_timeout(30);
        auto r = proxy.Post("/v1/signin", {{"X-Forwarded-For", client}},
                            json{{"playerId", id},
                                 {"secret", "proxied-secret-dddddddddddddddddddddddddd"},
                                 {"name", "Near"}}
                                .dump(),
                            "application/json");
        return r ? r->status : 0;
    };
    // The first client reaches its limit (a new minute of the server's clock may reset it once).
    int status = 0;
    for (int i = 0; i < 6 && status != 429; ++i) {
        status = signIn("203.0.113.10", "p:ada");
        EXPECT_TRUE(status == 200 || status == 429) << status;
    }
    EXPECT_EQ(status, 429);
    // The second one, at once behind the same proxy, is not held back.
    EXPECT_EQ(signIn("203.0.113.20", "p:bob"), 200);
    const std::string keys = redis_->Cli("KEYS 'qb:addr:*'");
    EXPECT_NE(keys.find("qb:addr:{203.0.113.10}:signin:"), std::string::npos) << keys;
    EXPECT_NE(keys.find("qb:addr:{203.0.113.20}:signin:"), std::string::npos) << keys;
    EXPECT_EQ(keys.find("qb:addr:{127."), std::string::npos) << keys;
}

}  // namespace

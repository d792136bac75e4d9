// The daily rewards under a device clock moved back and forth, in the real executable: within
// one launch and across launches, no reward pays before its wait has passed on the clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Each test writes a script of timed taps and clock moves, runs the executable on it and judges
// the run from the JSON lines of its trace. Launch does the run and parses the trace; CoinGains
// and AcceptedTaps then reduce the lines to the amounts paid and the buttons reached. SetUp gives
// each test an empty directory, and launches within one test share its data and config folders, so
// a later launch starts from what an earlier one saved. The order of launches is therefore part of
// each case.
class DailyRewardClockRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart, and the counter keeps apart the
        // tests that run in one process.
        static int n = 0;
        work_ = fs::path(::testing::TempDir()) /
                ("qb-daily-clock-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(work_);
        fs::create_directories(work_);
    }

    // One launch on the shared data; the trace's lines.
    std::vector<nlohmann::json> Launch(const std::string& now, const std::string& script) {
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the executable opens it.
        std::ofstream(work_ / "script.txt") << script;
        const fs::path trace = work_ / "trace.jsonl";
        const std::string cmd = std::string(QB_EXE) + " --headless --seed 1 --now " + now +
                                " --data-dir " + (work_ / "data").string() + " --config-dir " +
                                (work_ / "config").string() + " --script " +
                                (work_ / "script.txt").string() + " --trace " + trace.string() +
                                " 2>" + (work_ / "stderr.txt").string();
        const int status = std::system(cmd.c_str());
        // ASSERT_ macros need a void function, so a failed launch is recorded here and the test
        // goes on with the lines it has.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::vector<nlohmann::json> lines;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // Amounts added to the coins, in trace order. The defaults let lines without these fields pass
    // by, and a zero or negative add is left out.
    static std::vector<int> CoinGains(const std::vector<nlohmann::json>& lines) {
        std::vector<int> gains;
        for (const auto& l : lines)
            if (l.value("ev", "") == "coins" && l.value("add", 0) > 0)
                gains.push_back(l.value("add", 0));
        return gains;
    }

    // Counting accepted taps shows that a reward which paid nothing was really tapped, not missed
    // by the script.
    static std::vector<std::string> AcceptedTaps(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> taps;
        for (const auto& l : lines)
            if (l.value("ev", "") == "tap" && l.value("accepted", false))
                taps.push_back(l.value("path", ""));
        return taps;
    }

    fs::path work_;
};

// 604800 seconds are seven days: the clock goes from 1 March to 23 February and back, so the tap
// at 10 falls only seconds after the one at 2.4 on the game's clock. The five taps are those at
// 1.7, 2.4, 6, 9 and 10; "back" is not a tap.
TEST_F(DailyRewardClockRunTest, AWeekBackAndForwardAgainPaysTheWeeklyRewardOnce) {
    const auto lines = Launch("2024-03-01T20:00:00",
                              "1.7 tap Daily Reward Btn\n"
                              "2.4 tap Reward Content Item 2/Content Btn\n"
                              "3 back\n"
                              "5 clock -604800\n"
                              "6 tap Daily Reward Btn\n"
                              "7 back\n"
                              "8 clock +604800\n"
                              "9 tap Daily Reward Btn\n"
                              "10 tap Reward Content Item 2/Content Btn\n"
                              "11 quit\n");
    // Every tap reached its button, but only the first one on reward 2 paid.
    EXPECT_EQ(AcceptedTaps(lines).size(), 5u);
    EXPECT_EQ(CoinGains(lines), std::vector<int>{300});
}

TEST_F(DailyRewardClockRunTest, ALaunchWithTheClockBackChangesNoStartDate) {
    const std::string takeAll =
        "1.7 tap Daily Reward Btn\n"
        "2.4 tap Reward Content Item 0/Content Btn\n"
        "2.6 tap Reward Content Item 1/Content Btn\n"
        "2.8 tap Reward Content Item 2/Content Btn\n"
        "3.5 quit\n";
    EXPECT_EQ(CoinGains(Launch("2024-03-01T20:00:00", takeAll)), (std::vector<int>{50, 100, 300}));

    // Ten days back, the player only looks at the screen.
    const auto back = Launch("2024-02-20T20:00:00", "1.7 tap Daily Reward Btn\n3.5 quit\n");
    // Searching backwards from position 0 can match only at the start of the key, so npos means
    // that the key lacks this prefix.
    for (const auto& l : back) {
        if (l.value("ev", "") == "save") {
            EXPECT_EQ(l.value("key", "").rfind("dailyRewardDate_", 0), std::string::npos)
                << l.dump();
        }
    }

    // A minute after the first launch, every reward still waits: its tap offers a video (each
    // closed early, so nothing is paid; the next one loads meanwhile).
    const auto again = Launch("2024-03-01T20:01:00",
                              "1.7 tap Daily Reward Btn\n"
                              "2.4 tap Reward Content Item 0/Content Btn\n"
                              "2.6 ad close\n"
                              "4.4 tap Reward Content Item 1/Content Btn\n"
                              "4.6 ad close\n"
                              "6.4 tap Reward Content Item 2/Content Btn\n"
                              "6.6 ad close\n"
                              "7.5 quit\n");
    // One tap opens the screen and three go to the rewards.
    EXPECT_EQ(AcceptedTaps(again).size(), 4u);
    EXPECT_TRUE(CoinGains(again).empty());
    std::vector<std::string> shown;
    for (const auto& l : again)
        if (l.value("ev", "") == "ad" && l.value("format", "") == "reward" &&
            l.value("action", "") == "show")
            shown.push_back(l.value("reward", ""));
    EXPECT_EQ(shown, (std::vector<std::string>{"DailyRewardDelay_0", "DailyRewardDelay_1",
                                               "DailyRewardDelay_2"}));
}

}  // namespace

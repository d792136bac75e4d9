// The headless game end to end: a scripted run through the real executable, its trace, its
// determinism, and the refusals of bad input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The tests run the real executable and judge it by its exit code, trace or stderr. Quillbop
// builds the shell command, waits for the process and reads both files back, and Lines parses the
// trace where a test needs its fields. The fixture writes kScript to script.txt and Args names
// that file, so a test changes what is played by overwriting it before calling Quillbop. The save
// data lives in the directory passed to Args: using one twice is a relaunch on kept data, while a
// fresh one is a first launch.
fs::path Fresh(const std::string& tag) {
    static int n = 0;
    fs::path d = fs::path(::testing::TempDir()) /
                 ("qb-app-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// The exit code stays -1 when the process did not end normally, for instance by a signal; a real
// exit status is never negative.
struct RunResult {
    int exitCode = -1;
    std::string trace;
    std::string stderrText;
};

// Runs the real executable, as a player or CI would.
RunResult Quillbop(const std::string& args, const fs::path& work) {
    const fs::path trace = work / "trace.jsonl";
    const fs::path err = work / "stderr.txt";
    // The shell splits this line, so the arguments and paths must hold no spaces or shell
    // characters of their own.
    const std::string cmd =
        std::string(QB_EXE) + " " + args + " --trace " + trace.string() + " 2>" + err.string();
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // std::system has waited for the process to end, so both files are final here. A file that was
    // not written leaves its text empty.
    std::ifstream t(trace), e(err);
    std::stringstream ts, es;
    ts << t.rdbuf();
    es << e.rdbuf();
    r.trace = ts.str();
    r.stderrText = es.str();
    return r;
}

// A line that is not valid JSON makes parse throw, which fails the calling test.
std::vector<nlohmann::json> Lines(const std::string& trace) {
    std::vector<nlohmann::json> out;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line))
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// The score calls add 1 + 1 + 5 + 10 = 17. AddCoin changes the coin balance and not the score,
// which is why the coin at 2.2 takes two calls.
const char* kScript = R"(# one play and back home
1.0 call StartHomeEndState
1.8 call ZuDataManager.AddCurrentScore 1 land
2.0 call ZuDataManager.AddCurrentScore 1 land
2.2 call ZuDataManager.AddCoin 5
2.2 call ZuDataManager.AddCurrentScore 5 coin
2.5 call ZuDataManager.AddCurrentScore 10 wall
3.0 call StartPlayDeadBeginState
3.5 call StartPlayEndState
5.0 call SetNextGameState HomeBegin
5.0 call StartResultEndState
6.5 quit
)";

class HeadlessRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ = Fresh("run");
        std::ofstream(work_ / "script.txt") << kScript;
    }
    // The fixed seed and start time make runs repeatable. The config folder is the same for each
    // run of a test, whatever data folder is passed.
    std::string Args(const fs::path& data) {
        return "--headless --seed 3 --now 2026-05-01T09:00:00 --data-dir " + data.string() +
               " --config-dir " + (work_ / "config").string() + " --script " +
               (work_ / "script.txt").string();
    }
    fs::path work_;
};

TEST_F(HeadlessRunTest, ScriptedGameWritesTheExpectedTrace) {
    const fs::path data = Fresh("data");
    const RunResult r = Quillbop(Args(data), work_);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::vector<std::string> states;
    // With no score line in the trace this stays -1 while the sum stays 0, so the comparison below
    // fails instead of passing on nothing.
    int64_t lastScore = -1;
    int64_t sumOfAdds = 0;
    int64_t scripted = 0;
    int64_t coins = -1;
    int64_t bestSaved = -1;
    std::string quitReason;
    for (const auto& j : Lines(r.trace)) {
        ASSERT_TRUE(j.contains("t") && j.contains("gt") && j.contains("f") && j.contains("ev"));
        const std::string ev = j["ev"];
        if (ev == "state")
            states.push_back(j["state"]);
        if (ev == "score") {
            lastScore = j["value"];
            sumOfAdds += j["add"].get<int64_t>();
            // Rolls come from the cube itself, so they are kept out of the total that the script
            // alone decides.
            if (j["reason"] != "roll")
                scripted += j["add"].get<int64_t>();
        }
        if (ev == "coins")
            coins = j["value"];
        // A saved value is an object with a type and a value, hence the two lookups.
        if (ev == "save" && j["key"] == "bestScore")
            bestSaved = j["value"]["value"];
        if (ev == "quit")
            quitReason = j["reason"];
        EXPECT_NE(ev, "log") << j.dump();
    }
    EXPECT_EQ(states, (std::vector<std::string>{"HomeBegin", "Home", "HomeEnd", "PlayBegin", "Play",
                                                "PlayDeadBegin", "PlayEnd", "ResultBegin", "Result",
                                                "ResultEnd", "HomeBegin", "Home"}));
    // The scripted points, plus the cube's own rolls once the row runs.
    EXPECT_EQ(scripted, 17);
    // This holds only if the score began at zero and each change to it was traced.
    EXPECT_EQ(lastScore, sumOfAdds);
    EXPECT_EQ(coins, 5);
    EXPECT_EQ(bestSaved, lastScore);
    EXPECT_EQ(quitReason, "quit");

    // A second launch on the same data keeps the best score and the coins.
    std::ofstream(work_ / "script.txt") << "0.8 quit\n";
    const RunResult again = Quillbop(Args(data), work_);
    ASSERT_EQ(again.exitCode, 0) << again.stderrText;
    // The search is for the exact text of a save line, so it depends on the trace's key order and
    // lack of spaces. A best score of zero saved here would mean that the first launch's data was
    // not picked up.
    EXPECT_EQ(again.trace.find("\"key\":\"bestScore\",\"value\":{\"type\":\"long\",\"value\":0}"),
              std::string::npos);
}

// Each run gets its own empty data folder, since a save left by the first would change the second.
// The folders have different names, so the traces can match only if no path or real time gets into
// them.
TEST_F(HeadlessRunTest, SameInputsGiveTheSameTraceByteForByte) {
    const RunResult a = Quillbop(Args(Fresh("a")), work_);
    const std::string first = a.trace;
    const RunResult b = Quillbop(Args(Fresh("b")), work_);
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, b.trace);
}

TEST_F(HeadlessRunTest, BadInputIsRefusedBeforeTheRun) {
    const struct {
        const char* name;
        const char* script;
        const char* message;
    } kCases[] = {
        {"unknown command", "1 jump\n", "script.txt:1: unknown command \"jump\""},
        {"unknown operation", "0.5 call Explode\n",
         "script.txt:1: call: unknown operation \"Explode\""},
        {"bad state", "0 call SetNextGameState Nowhere\n", "takes a state name"},
        {"bad clock", "0 clock 5\n", "clock: takes +SECONDS or -SECONDS"},
        {"date past the month's end",
         "0.1 call ZuDataManager.SetDailyRewardStartDate 1 2026-02-30T09:00:00\n",
         "script.txt:1: call: \"2026-02-30T09:00:00\" is not a date and time: 2026-02 has no day "
         "30"},
        {"date with a zone",
         "0 quit\n0.1 call ZuDataManager.SetDailyRewardStartDate 0 2026-03-01T09:00:00Z\n",
         "script.txt:2: call: \"2026-03-01T09:00:00Z\" is not a date and time: \"Z\" after the "
         "seconds"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::ofstream(work_ / "script.txt") << c.script;
        const RunResult r = Quillbop(Args(Fresh("bad")), work_);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
    }
    const RunResult badNow =
        Quillbop("--headless --now yesterday --data-dir " + Fresh("n").string(), work_);
    EXPECT_EQ(badNow.exitCode, 2);
    EXPECT_NE(badNow.stderrText.find("--now"), std::string::npos);
}

// A bad --now stops the launch with one line naming the value and what is wrong with it.
TEST_F(HeadlessRunTest, BadNowIsRefusedInOneLine) {
    const struct {
        const char* now;
        const char* line;
    } kCases[] = {
        {"2026-02-29T10:00:00",
         "quillbop: --now \"2026-02-29T10:00:00\" is not a date and time: 2026-02 has no day 29"},
        {"2026-03-01T25:00:00",
         "quillbop: --now \"2026-03-01T25:00:00\" is not a date and time: hour 25 is not 00-23"},
        {"2026-03-01T10:00:00junk",
         "quillbop: --now \"2026-03-01T10:00:00junk\" is not a date and time: \"junk\" after the "
         "seconds"},
        {"2026-03-01",
         "quillbop: --now \"2026-03-01\" is not a date and time: expected "
         "YYYY-MM-DDTHH:MM:SS"},
    };
    std::ofstream(work_ / "script.txt") << "0 quit\n";
    // Args fixes --now, so this builds its own command line to vary it.
    const auto run = [&](const std::string& now) {
        return Quillbop("--headless --now " + now + " --data-dir " + Fresh("now").string() +
                            " --config-dir " + (work_ / "config").string() + " --script " +
                            (work_ / "script.txt").string(),
                        work_);
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.now);
        const RunResult r = run(c.now);
        EXPECT_EQ(r.exitCode, 2);
        // The whole of stderr is compared, so even one extra line fails the case.
        EXPECT_EQ(r.stderrText, std::string(c.line) + "\n");
    }
    // 2024 is a leap year and 2026 is not, so 29 February is accepted here and refused above. The
    // time is also the last valid second of a day.
    const RunResult leapDay = run("2024-02-29T23:59:59");
    EXPECT_EQ(leapDay.exitCode, 0) << leapDay.stderrText;
}

// The value of "name" is absent on the third line of the file, which gives the ":3" in the
// message. The script only quits, so if the settings were wrongly accepted the run would end with
// exit code 0.
TEST_F(HeadlessRunTest, MalformedUserSettingsNameTheFileAndLine) {
    fs::create_directories(work_ / "config");
    std::ofstream(work_ / "config" / "settings.json")
        << "{\n  \"app\": {\n    \"name\": ,\n  }\n}\n";
    std::ofstream(work_ / "script.txt") << "0 quit\n";
    const RunResult r = Quillbop(Args(Fresh("s")), work_);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.stderrText.find("settings.json:3"), std::string::npos) << r.stderrText;
}

// The first launch plays the full script so that there is a save to damage. Cutting the file to
// half its size leaves it present but incomplete, a different case from a missing file.
TEST_F(HeadlessRunTest, DamagedSaveFileIsRecoveredFromItsLastGoodCopy) {
    const fs::path data = Fresh("damaged");
    ASSERT_EQ(Quillbop(Args(data), work_).exitCode, 0);  // best score 17 saved
    // Truncate the save file as a crash of the storage would.
    const fs::path save = data / "SaveData.es3";
    ASSERT_TRUE(fs::exists(save));
    const auto size = fs::file_size(save);
    fs::resize_file(save, size / 2);
    // Quitting at 0.8 comes before the 1.0 at which kScript leaves the home screen, so no play can
    // save a new best score and blur the check below.
    std::ofstream(work_ / "script.txt") << "0.8 quit\n";
    const RunResult r = Quillbop(Args(data), work_);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.trace.find("\"ev\":\"log\",\"level\":\"warning\""), std::string::npos)
        << "the recovery is said in the log";
    EXPECT_EQ(r.trace.find("\"key\":\"bestScore\""), std::string::npos)
        << "the best score was recovered, not migrated from zero";
}

TEST(CommandLineTest, HelpAndVersionExitZero) {
    const fs::path work = Fresh("cli");
    for (const char* flag : {"--help", "--version"}) {
        SCOPED_TRACE(flag);
        const std::string cmd = std::string(QB_EXE) + " " + flag + " >" + (work / "out").string();
        const int status = std::system(cmd.c_str());
        // WEXITSTATUS means something only after a normal exit: on Linux a process killed by
        // signal 11 gives status 11, whose exit byte reads as 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace

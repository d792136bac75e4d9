// The real game against what a player's machine can throw at it: script commands due before
// the game is built, numbers out of range, outputs that cannot be written, FIFOs and devices
// in place of its files, leftovers of a killed start, and stray bytes in its database. It
// never hangs or crashes; what it cannot do it says, with a non-zero exit where a run failed.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>

#include "GameProcess.h"
#include "RunFiles.h"

namespace reliability {
namespace {

struct RunResult {
    int code = -1;
    std::string out;
    std::vector<nlohmann::json> trace;
    bool timedOut = false;
};

// One headless run of `script` on `data`; killed (and reported) when it outlasts a limit far
// above what any of these runs needs, so a hang fails the test instead of stalling the suite.
RunResult Play(const fs::path& work, const fs::path& data, const std::string& script,
               std::vector<std::string> more = {}, double seconds = 6.0) {
    WriteText(work / "script.txt", script);
    auto args = HeadlessArgs(data, work, 3, seconds);
    args.insert(args.end(), {"--script", (work / "script.txt").string()});
    args.insert(args.end(), more.begin(), more.end());
    GameProcess game(QB_EXE, args, (work / "out.txt").string());
    RunResult r;
    r.timedOut = !game.WaitAtMost(180000);
    r.code = r.timedOut ? (game.Kill(), game.Wait()) : game.Wait();
    r.out = ReadText(work / "out.txt");
    r.trace = TraceLines(work / "trace.jsonl");
    return r;
}

bool Crashed(const RunResult& r) {
    return r.code >= 128 || r.out.find("runtime error") != std::string::npos ||
           r.out.find("AddressSanitizer") != std::string::npos;
}

// Calls of the game's states at time 0 used to reach screens not yet created.
TEST(HostileRunTest, CommandsDueBeforeTheGameIsBuiltWaitForIt) {
    const struct {
        const char* name;
        const char* script;
    } kCases[] = {
        {"splash finished", "0 call FinishStartSplashPanel 50\n2 quit\n"},
        {"play and death", "0 call StartHomeEndState\n0 call StartPlayDeadBeginState\n2 quit\n"},
        {"result screen", "0 call StartResultBeginState\n0 call StartResultEndState\n2 quit\n"},
        {"back and pause", "0 back\n0 call BackNavigation\n0 call PausePlayState true\n2 quit\n"},
        {"rewarded video",
         "0 call ZuADRewardVideoManager.ShowAd Continue\n0 ad complete\n2 quit\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path work = FreshDir("early");
        const RunResult r = Play(work, work / "data", c.script);
        EXPECT_FALSE(Crashed(r)) << r.out;
        EXPECT_EQ(r.code, 0) << r.out;
    }
}

// Numbers a script gives must be in range: each is refused before the run, naming its line.
TEST(HostileRunTest, ScriptNumbersOutOfRangeAreRefusedNamingTheLine) {
    const struct {
        const char* name;
        const char* line;
    } kCases[] = {
        {"huge coins", "1 call ZuDataManager.AddCoin 1e300"},
        {"nan coins", "1 call ZuDataManager.AddCoin nan"},
        {"fractional coins", "1 call ZuDataManager.AddCoin 1.5"},
        {"coins past int", "1 call ZuDataManager.AddCoin 2147483648"},
        {"infinite score", "1 call ZuDataManager.AddCurrentScore inf land"},
        {"clock past a century", "1 clock +1e13"},
        {"nan clock", "1 clock -nan"},
        {"nan frame rate", "1 call FinishStartSplashPanel nan"},
        {"fractional reward",
         "1 call ZuDataManager.SetDailyRewardStartDate 1.5 2026-05-01T09:00:00"},
        {"nan tap point", "1 press nan 3"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path work = FreshDir("numbers");
        const RunResult r = Play(work, work / "data", std::string("0.5 quit\n") + c.line + "\n");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("script.txt:2:"), std::string::npos) << r.out;
    }
}

// Coins that would pass an int's range are refused at the call; nothing wraps.
TEST(HostileRunTest, CoinsNeverWrapAroundAndTheClockStaysInItsYears) {
    const fs::path work = FreshDir("wrap");
    const RunResult r = Play(work, work / "data",
                             "1 call ZuDataManager.AddCoin 2147483647\n"
                             "1.1 call ZuDataManager.AddCoin 2147483647\n"
                             "1.2 call ZuDataManager.AddCoin -5\n"
                             "1.3 clock -3155760000\n1.4 clock -3155760000\n2 quit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto coins = Events(r.trace, "coins");
    ASSERT_FALSE(coins.empty());
    for (const auto& l : coins)
        EXPECT_GE(l["value"].get<int64_t>(), 0) << l.dump();
    EXPECT_EQ(coins.back()["value"], 2147483642);
    EXPECT_NE(r.out.find("AddCoin(2147483647) refused"), std::string::npos) << r.out;
    const auto clock = Events(r.trace, "clock");
    ASSERT_EQ(clock.size(), 1u) << "the second move back was refused";
    EXPECT_EQ(clock[0]["now"].get<std::string>().substr(0, 4), "1926");
    EXPECT_NE(r.out.find("line 5: clock -3155760000 refused"), std::string::npos) << r.out;
}

// An output the command line asks for that cannot be written fails the run with a message.
TEST(HostileRunTest, OutputsThatCannotBeWrittenFailTheRun) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* said;
    } kCases[] = {
        {"sound into a missing folder", {"--audio-out", "/nonexistent/x.wav"}, "--audio-out"},
        {"trace onto a full disk", {"--trace", "/dev/full"}, "trace"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path work = FreshDir("outputs");
        const RunResult r = Play(work, work / "data", "1.5 quit\n", c.args, 2.0);
        EXPECT_FALSE(Crashed(r)) << r.out;
        EXPECT_NE(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    }
}

// FIFOs and devices in place of the game's files are refused, never read or waited on; the
// game starts from what it has, and leftovers of a killed start are cleared.
TEST(HostileRunTest, NoFileInTheDataDirectoryCanHangOrExhaustTheStart) {
    const char* kFiles[] = {"SaveData.es3", "PlainPrefs.json", "ProtectedPrefs.json",
                            "Analytics.jsonl", "notifications.json"};
    const struct {
        const char* name;
        std::function<void(const fs::path& file)> put;
    } kKinds[] = {
        {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
    };
    for (const auto& k : kKinds) {
        for (const char* file : kFiles) {
            SCOPED_TRACE(std::string(k.name) + " as " + file);
            const fs::path work = FreshDir("nonregular");
            fs::create_directories(work / "data");
            k.put(work / "data" / file);
            WriteText(work / "data" / ".write-probe-Ab12Cd", "ok");
            const RunResult r =
                Play(work, work / "data",
                     "1 call ZuDataManager.AddCoin 4\n1.2 call StartHomeEndState\n2 quit\n");
            EXPECT_FALSE(r.timedOut) << "the start hung";
            EXPECT_FALSE(Crashed(r)) << r.out;
            EXPECT_EQ(r.code, 0) << r.out;
            EXPECT_FALSE(fs::exists(work / "data" / ".write-probe-Ab12Cd"));
            EXPECT_FALSE(Events(r.trace, "coins").empty());
        }
    }
}

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "") << " in " << sql;
}

// A player id and names in the database that are not UTF-8 reach the trace and the save file
// as valid text; before, the first JSON write of them ended every start.
TEST(HostileRunTest, StrayBytesInTheGameServiceDatabaseBreakNoOutput) {
    const fs::path work = FreshDir("utf8");
    const fs::path data = work / "data";
    const char* play =
        "1 call StartHomeEndState\n1.5 call ZuDataManager.AddCurrentScore 40 land\n"
        "2 call StartPlayDeadBeginState\n2.5 call StartPlayEndState\n4 quit\n";
    ASSERT_EQ(Play(work, data, play).code, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "GameServices.sqlite").c_str(), &db), SQLITE_OK);
    const std::string bad = "CAST(X'6C6F63616C3AFF80C3' AS TEXT)";
    Exec(db, "UPDATE scores SET player = " + bad +
                 " WHERE player = (SELECT value FROM meta WHERE key = 'localPlayerId')");
    Exec(db, "UPDATE bests SET player = " + bad +
                 " WHERE player = (SELECT value FROM meta WHERE key = 'localPlayerId')");
    Exec(db, "UPDATE players SET id = " + bad +
                 " WHERE id = (SELECT value FROM meta WHERE key = 'localPlayerId')");
    Exec(db, "UPDATE meta SET value = " + bad + " WHERE key = 'localPlayerId'");
    Exec(db, "INSERT INTO players(id, alias) VALUES('p:x', CAST(X'4164FE61' AS TEXT))");
    Exec(db,
         "INSERT INTO bests(board, period, player, value, at) "
         "SELECT board, period, 'p:x', value + 100, at FROM bests");
    sqlite3_close(db);

    const RunResult r = Play(work, data, play);
    EXPECT_FALSE(Crashed(r)) << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string text = ReadText(work / "trace.jsonl");
    size_t lines = 0;
    for (size_t at = 0; at < text.size(); ++lines)
        at = text.find('\n', at) + 1;
    EXPECT_EQ(r.trace.size(), lines) << "every line of the trace parses";
    bool savedEntry = false;
    for (const auto& l : Events(r.trace, "save"))
        savedEntry = savedEntry || l["key"] == "lbLocalUserAT";
    EXPECT_TRUE(savedEntry) << "the entry with the stray bytes was written";
    EXPECT_FALSE(
        nlohmann::json::parse(ReadText(data / "SaveData.es3"), nullptr, false).is_discarded());
}

}  // namespace
}  // namespace reliability

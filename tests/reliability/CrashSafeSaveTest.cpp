// Saves under SIGKILL: the real game is killed at random moments while it writes the save file
// and the protected store, then its files are opened again as the next launch would open them.
// Every file must parse without any recovery, and no value may be older than the last write the
// trace reported as finished (the trace flushes each "save" line once the write is on disk).
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "GameProcess.h"
#include "RunFiles.h"
#include "engine/core/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/PlainStore.h"
#include "platform/store/ProtectedStore.h"
#include "platform/store/SaveFile.h"

namespace reliability {
namespace {

// Rounds of play that write often: coins one by one (protected store), a play count and a best
// score that only grow (save file).
std::string BusyScript(int trial) {
    std::ostringstream s;
    s << "# written by CrashSafeSaveTest\n";
    for (int cycle = 0; cycle < 8; ++cycle) {
        const double b = 1.0 + cycle * 5.0;
        s << b << " call StartHomeEndState\n";
        for (int k = 0; k < 16; ++k)
            s << b + 0.8 + k * 0.05 << " call ZuDataManager.AddCoin 1\n";
        s << b + 1.7 << " call ZuDataManager.AddCurrentScore " << 100000 + trial * 100 + cycle
          << " land\n";
        s << b + 2.0 << " call StartPlayDeadBeginState\n";
        s << b + 2.5 << " call StartPlayEndState\n";
        s << b + 4.0 << " call SetNextGameState HomeBegin\n";
        s << b + 4.0 << " call StartResultEndState\n";
    }
    return s.str();
}

struct Chain {
    fs::path work;
    fs::path data;
    std::unique_ptr<GameProcess> game;
    long killAtMs = 0;
    bool killed = false;
    bool waitForWrites = false;  // the kill is timed from the first scripted write
    long lastLook = 0;
};

// Whether the run's trace already shows the script's first coin reaching the store.
bool BusyPartStarted(const fs::path& work) {
    std::ifstream in(work / "trace.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"store\":\"protected\",\"key\":\"coin\"") != std::string::npos)
            return true;
    }
    return false;
}

// Keys whose value only ever grows in this script: older than traced means lost.
const std::vector<std::pair<std::string, std::string>> kGrowing = {
    {"protected", "coin"}, {"file", "playCountAllTime"}, {"file", "bestScore"}};

struct Stats {
    int trials = 0;
    int killedMidRun = 0;
    int afterFirstWrite = 0;
    int tempLeftBehind = 0;  // the kill landed inside a write
};

long NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Opens the stores as a launch would; any warning (damage, recovery) is a failure.
void CheckFiles(const Chain& c, int trial, Stats& stats) {
    SCOPED_TRACE("trial " + std::to_string(trial) + " in " + c.data.string());
    const auto lines = TraceLines(c.work / "trace.jsonl");
    std::map<std::string, int64_t> lastTraced;
    bool wroteDuringScript = false;
    bool fileWritten = false;
    for (const auto& l : Events(lines, "save")) {
        const std::string id = l["store"].get<std::string>() + "/" + l["key"].get<std::string>();
        fileWritten = fileWritten || l["store"] == "file";
        if (l["value"].is_object() && l["value"]["value"].is_number_integer())
            lastTraced[id] = l["value"]["value"].get<int64_t>();
        wroteDuringScript = wroteDuringScript || l["t"].get<double>() >= 1.0;
    }
    stats.afterFirstWrite += wroteDuringScript ? 1 : 0;
    for (const char* name : {platform::SaveFile::kDefaultFileName, platform::PlainStore::kFileName,
                             platform::ProtectedStore::kFileName})
        stats.tempLeftBehind +=
            fs::exists(platform::AtomicFile::TempPath((c.data / name).string())) ? 1 : 0;

    engine::Log log;
    std::vector<std::string> complaints;
    log.Attach([&](engine::LogLevel level, std::string_view msg) {
        if (level != engine::LogLevel::Info)
            complaints.emplace_back(msg);
    });
    auto save =
        platform::SaveFile::Open(c.data.string(), platform::SaveFile::kDefaultFileName, log);
    auto plain = platform::PlainStore::Open(c.data.string(), log);
    auto prot = platform::ProtectedStore::Open(c.data.string(), ProtectedSecret(), log, nullptr);
    for (const std::string& m : complaints)
        ADD_FAILURE() << "reopening after the kill: " << m;
    // A game killed on a busy machine before its first save has nothing to lose; once a write
    // finished (traced) or the file is there, its values must be too.
    if (fileWritten || fs::exists(c.data / platform::SaveFile::kDefaultFileName)) {
        EXPECT_TRUE(save.KeyExists("playCountAllTime")) << "the save file lost its values";
    }

    for (const auto& [store, key] : kGrowing) {
        auto it = lastTraced.find(store + "/" + key);
        if (it == lastTraced.end())
            continue;
        const int64_t onDisk =
            store == "protected" ? prot.GetLong(key, -1) : save.Load<int64_t>(key, int64_t{-1});
        EXPECT_GE(onDisk, it->second)
            << store << " " << key << " on disk is older than the last finished write";
    }
}

// Milliseconds from launch until the busy script's first coin reaches the store.
long CalibrateBusyMs() {
    const fs::path work = FreshDir("crash-calibrate");
    WriteText(work / "script.txt", BusyScript(0));
    auto args = HeadlessArgs(work / "data", work, 0, 60.0);
    args.insert(args.end(), {"--autoplay", "--script", (work / "script.txt").string()});
    const long start = NowMs();
    GameProcess game(QB_EXE, args, (work / "out.txt").string());
    long found = -1;
    while (found < 0 && NowMs() - start < 60000) {
        std::ifstream in(work / "trace.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            if (line.find("\"store\":\"protected\",\"key\":\"coin\"") != std::string::npos) {
                found = NowMs() - start;
                break;
            }
        }
        ::usleep(2000);
    }
    game.Kill();
    return std::max(200L, found);
}

TEST(CrashSafeSaveTest, KilledWhileSavingLosesNothingFinished) {
    const char* env = std::getenv("QB_CRASH_TRIALS");
    const int trials = env ? std::max(2, std::atoi(env)) : 200;
    const unsigned seed = 20260501u;
    std::mt19937 rng(seed);
    // How long the game takes to reach the script's busy part depends on the build and the
    // machine: time one run up to its first scripted coin, then kill around that moment.
    const long busyMs = CalibrateBusyMs();
    std::uniform_int_distribution<long> killAfter(busyMs * 6 / 10, busyMs * 2);

    // As many games at once as the machine has cores (at least two), so the trials stay short.
    const size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
    std::vector<Chain> chains(parallel);
    for (size_t i = 0; i < chains.size(); ++i) {
        chains[i].work = FreshDir("crash" + std::to_string(i));
        chains[i].data = chains[i].work / "data";
    }
    Stats stats;
    for (int round = 0; stats.trials < trials; ++round) {
        const long start = NowMs();
        for (Chain& c : chains) {
            const int trial = stats.trials + static_cast<int>(&c - chains.data());
            WriteText(c.work / "script.txt", BusyScript(trial));
            // The last trial's trace must not pass for this one's before the game opens it.
            fs::remove(c.work / "trace.jsonl");
            auto args = HeadlessArgs(c.data, c.work, static_cast<uint64_t>(trial), 60.0);
            args.insert(args.end(), {"--autoplay", "--script", (c.work / "script.txt").string()});
            c.game = std::make_unique<GameProcess>(QB_EXE, args, (c.work / "out.txt").string());
            ASSERT_TRUE(c.game->started());
            // Most kills are timed from the first scripted write, so they land among the
            // writes whatever the machine's load; the rest fall anywhere from start-up on.
            c.waitForWrites = (trial % 5) != 0;
            c.killAtMs = c.waitForWrites ? 0 : start + killAfter(rng);
            c.killed = false;
            c.lastLook = 0;
        }
        size_t left = chains.size();
        while (left > 0) {
            const long now = NowMs();
            for (Chain& c : chains) {
                if (!c.killed && c.waitForWrites && now - c.lastLook >= 5) {
                    c.lastLook = now;
                    if (BusyPartStarted(c.work)) {
                        c.waitForWrites = false;
                        c.killAtMs = now + killAfter(rng) / 2;
                    } else if (now - start > 60000) {
                        c.waitForWrites = false;  // never got there: kill now, the check reports it
                        c.killAtMs = now;
                    }
                }
                if (!c.killed && !c.waitForWrites && now >= c.killAtMs) {
                    c.killed = true;
                    --left;
                    stats.killedMidRun += c.game->Kill() ? 0 : 1;
                }
            }
            ::usleep(500);
        }
        for (Chain& c : chains) {
            CheckFiles(c, stats.trials, stats);
            ++stats.trials;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    std::cout << "[ crash-safe ] seed " << seed << ": " << stats.trials << " trials, "
              << stats.killedMidRun << " killed while running, " << stats.afterFirstWrite
              << " after the script's first write, " << stats.tempLeftBehind
              << " inside a write (a .tmp left behind)\n";
    RecordProperty("trials", stats.trials);
    RecordProperty("insideWrite", stats.tempLeftBehind);
    // The kills must actually land while the game writes, or the test proves nothing.
    EXPECT_GT(stats.afterFirstWrite, stats.trials / 2);
    EXPECT_GT(stats.killedMidRun, stats.trials * 3 / 4);
}

// The skins of the catalogue the build drew, in their older save names: patterns as "geo_" +
// item (in the save file), flags as the bare three letters (in the plain store), as an older
// version of the game left them.
struct OldSkins {
    std::vector<std::string> patterns, flags;
};
OldSkins ReadCatalogue() {
    const fs::path file = fs::path(QB_EXE).parent_path() / "generated-skins" / "Textures" /
                          "Character" / "Catalogue.json";
    const auto j = nlohmann::json::parse(ReadText(file), nullptr, false);
    OldSkins s;
    if (j.is_discarded())
        return s;
    for (const auto& p : j["folders"]["Pattern"])
        if (p["name"] != "Default")
            s.patterns.push_back(p["name"].get<std::string>());
    for (const auto& f : j["folders"]["Flag"])
        s.flags.push_back(f["name"].get<std::string>());
    return s;
}

void PrepareOldSave(const fs::path& data, const OldSkins& skins) {
    fs::remove_all(data);
    fs::create_directories(data);
    engine::Log log;
    auto save = platform::SaveFile::Open(data.string(), platform::SaveFile::kDefaultFileName, log);
    for (const std::string& p : skins.patterns)
        save.Save<bool>("geo_" + p, true);
    auto plain = platform::PlainStore::Open(data.string(), log);
    for (const std::string& f : skins.flags)
        plain.SetInt(f, 1);
}

// Milliseconds from launch until the migration's first and last new keys reach the save file.
std::pair<long, long> CalibrateMigrationMs(const OldSkins& skins) {
    const fs::path work = FreshDir("migrate-calibrate");
    PrepareOldSave(work / "data", skins);
    const std::string first = "\"key\":\"Pattern" + skins.patterns.front() + "\"";
    const std::string last = "\"key\":\"Flag" + skins.flags.back() + "\"";
    const long start = NowMs();
    GameProcess game(QB_EXE, HeadlessArgs(work / "data", work, 0, 20.0),
                     (work / "out.txt").string());
    long from = -1, to = -1;
    while (to < 0 && NowMs() - start < 60000) {
        const std::string trace = ReadText(work / "trace.jsonl");
        if (from < 0 && trace.find(first) != std::string::npos)
            from = NowMs() - start;
        if (trace.find(last) != std::string::npos)
            to = NowMs() - start;
        ::usleep(1000);
    }
    game.Kill();
    from = std::max(0L, from);
    return {from, std::max(from + 50, to)};
}

// Launches killed at random moments while they move the skins to their new names; each next
// launch, run to its end, must find every skin still owned.
TEST(CrashSafeSaveTest, KilledWhileMigratingKeepsEverySkin) {
    const OldSkins skins = ReadCatalogue();
    ASSERT_FALSE(skins.patterns.empty());
    ASSERT_FALSE(skins.flags.empty());
    const char* env = std::getenv("QB_MIGRATION_TRIALS");
    const int trials = env ? std::max(2, std::atoi(env)) : 48;
    std::mt19937 rng(20260502u);
    // Most kills land inside the migration as one run timed it; the machine's load spreads
    // them a little either way.
    const auto [fromMs, doneMs] = CalibrateMigrationMs(skins);
    const long margin = (doneMs - fromMs) / 4;
    std::uniform_int_distribution<long> killAfter(std::max(0L, fromMs - margin), doneMs + margin);
    const size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
    std::vector<fs::path> works(parallel);
    for (size_t i = 0; i < parallel; ++i)
        works[i] = FreshDir("migrate" + std::to_string(i));
    int done = 0, killedMidRun = 0;
    while (done < trials) {
        std::vector<std::unique_ptr<GameProcess>> games;
        std::vector<long> killAt;
        const long start = NowMs();
        // A headless game runs far faster than real time, so these launches are given enough
        // game time to be still running at the latest kill even on an idle machine.
        for (const fs::path& w : works) {
            PrepareOldSave(w / "data", skins);
            games.push_back(std::make_unique<GameProcess>(
                QB_EXE, HeadlessArgs(w / "data", w, 1, 600.0), (w / "out.txt").string()));
            killAt.push_back(start + killAfter(rng));
        }
        // Killed in the order of their moments, so an early one never waits behind a late one.
        std::vector<size_t> order(games.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return killAt[a] < killAt[b]; });
        for (const size_t i : order) {
            while (NowMs() < killAt[i])
                ::usleep(500);
            killedMidRun += games[i]->Kill() ? 0 : 1;
        }
        // The next launches run to their end (past the migration), then the files are read.
        games.clear();
        for (const fs::path& w : works) {
            WriteText(w / "quit.txt", "1.5 quit\n");
            auto args = HeadlessArgs(w / "data", w, 2, 20.0);
            args.insert(args.end(), {"--script", (w / "quit.txt").string()});
            games.push_back(std::make_unique<GameProcess>(QB_EXE, args, (w / "out.txt").string()));
        }
        for (size_t i = 0; i < games.size(); ++i) {
            SCOPED_TRACE("trial " + std::to_string(done));
            EXPECT_EQ(games[i]->Wait(), 0) << ReadText(works[i] / "out.txt");
            engine::Log log;
            auto save = platform::SaveFile::Open((works[i] / "data").string(),
                                                 platform::SaveFile::kDefaultFileName, log);
            for (const std::string& p : skins.patterns)
                EXPECT_TRUE(save.Load<bool>("Pattern" + p, false)) << "lost Pattern" << p;
            for (const std::string& f : skins.flags)
                EXPECT_TRUE(save.Load<bool>("Flag" + f, false)) << "lost Flag" << f;
            ++done;
        }
        if (::testing::Test::HasFailure())
            break;
    }
    std::cout << "[ crash-safe ] migration: " << done << " trials, " << killedMidRun
              << " killed while running (migration from " << fromMs << " to " << doneMs
              << " ms after launch)\n";
    EXPECT_GT(killedMidRun, done * 3 / 4);
}

}  // namespace
}  // namespace reliability

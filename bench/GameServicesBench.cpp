// The local game service under load: one score report followed by the player's all-time and
// weekly rank, on boards holding 10^3, 10^5 and 10^6 scores (a quarter as many players, over
// eight weeks). "Held" keeps the database open between calls; "PerCall" opens it for each call
// as the game does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "platform/gameservices/ScoreImportFile.h"
#include "platform/gameservices/sqlite/SqliteGameServices.h"

namespace {
namespace fs = std::filesystem;
using platform::LeaderboardTimeScope;

const engine::DateTime kNow = *engine::DateTime::Parse("2026-03-04T12:00:00");

// Removes the boards when the process ends.
struct BoardFiles {
    std::map<int64_t, fs::path> files;
    ~BoardFiles() {
        std::error_code ec;
        for (const auto& [rows, file] : files)
            fs::remove_all(file.parent_path(), ec);
    }
};

// One filled board per size, built once per process.
fs::path BoardFile(int64_t rows) {
    static BoardFiles boards;
    auto& files = boards.files;
    if (auto it = files.find(rows); it != files.end())
        return it->second;
    const fs::path dir = fs::temp_directory_path() /
                         ("qb-gsbench-" + std::to_string(::getpid()) + "-" + std::to_string(rows));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "GameServices.sqlite";
    engine::Engine e;
    platform::SqliteGameServicesOptions o;
    o.databasePath = file;
    o.keepOpen = true;
    o.maxScoresPerBoard = rows;  // the board as large as asked
    std::string error;
    auto s = platform::SqliteGameServices::Open(e, o, nullptr, &error);
    std::mt19937_64 rng(rows);
    std::vector<platform::ImportedScore> scores;
    scores.reserve(static_cast<size_t>(rows));
    const int64_t players = std::max<int64_t>(1, rows / 4);
    for (int64_t i = 0; i < rows; ++i) {
        platform::ImportedScore sc;
        sc.leaderboardId = "quillbop.score";
        sc.playerId = "p:" + std::to_string(rng() % static_cast<uint64_t>(players));
        sc.alias = sc.playerId;
        sc.value = static_cast<int64_t>(rng() % 2000);
        sc.date = kNow.AddSeconds(-static_cast<double>(rng() % (56 * 86400)));
        sc.line = static_cast<int>(i + 1);
        scores.push_back(std::move(sc));
    }
    if (!s || !s->Import(scores, &error))
        std::fprintf(stderr, "cannot fill the board: %s\n", error.c_str());
    files[rows] = file;
    return file;
}

void ReportAndRank(benchmark::State& state, bool keepOpen) {
    const int64_t rows = state.range(0);
    engine::Engine e;
    platform::SqliteGameServicesOptions o;
    o.databasePath = BoardFile(rows);
    o.keepOpen = keepOpen;
    o.maxScoresPerBoard = 2 * rows;  // the reports below add to the board, none is trimmed
    std::string error;
    auto s = platform::SqliteGameServices::Open(e, o, nullptr, &error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The player's best sits mid-table, so each rank counts about half the board's players;
    // the reports below it are kept but leave the best where it is.
    s->StoreScore("quillbop.score", "local:bench", 1000, kNow, &error);
    std::mt19937 rng(1);
    int64_t rank = 0;
    for (auto _ : state) {
        const int64_t value = static_cast<int64_t>(rng() % 1000);
        s->StoreScore("quillbop.score", "local:bench", value, kNow, &error);
        rank += s->RankOf("quillbop.score", "local:bench", LeaderboardTimeScope::AllTime, kNow)
                    .value_or(0);
        rank += s->RankOf("quillbop.score", "local:bench", LeaderboardTimeScope::Week, kNow)
                    .value_or(0);
    }
    benchmark::DoNotOptimize(rank);
    state.counters["rows"] = static_cast<double>(s->ScoreCount("quillbop.score"));
}

void BM_ReportAndRankHeld(benchmark::State& state) {
    ReportAndRank(state, true);
}
void BM_ReportAndRankPerCall(benchmark::State& state) {
    ReportAndRank(state, false);
}

BENCHMARK(BM_ReportAndRankHeld)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportAndRankPerCall)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// `--import-scores`: a run that adds the file's good lines to the local boards, skips the bad
// ones, and ends with 1 when any line was bad.
#include <gtest/gtest.h>

#include <fstream>

#include "app/App.h"
#include "engine/core/Engine.h"
#include "platform/gameservices/sqlite/SqliteGameServices.h"
#include "support/GameHarness.h"

namespace {

// Runs the app's score import on a small file and then opens the resulting database to see what
// was stored. ImportRun writes the text to a file, runs a headless App on it and returns the exit
// code. The data folder comes from the caller, so two runs can add to the same boards.
int ImportRun(const std::filesystem::path& data, const std::string& text) {
    const auto work = GameHarness::FreshDir("import");
    const auto file = work / "scores.tsv";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the app reads it.
    std::ofstream(file) << text;
    AppOptions o;
    o.headless = true;
    o.dataDir = data.string();
    o.configDir = (work / "config").string();
    o.trace = (work / "trace.jsonl").string();
    o.assetsDir = QB_TEST_ASSETS_DIR;
    o.importScores = file.string();
    App app(o);
    std::string error;
    EXPECT_TRUE(app.Init(&error)) << error;
    return app.Run();
}

TEST(ScoreImportRunTest, GoodLinesReachTheBoardAndBadOnesAreSkipped) {
    const auto data = GameHarness::FreshDir("import-data");
    EXPECT_EQ(ImportRun(data,
                        "quillbop.score\tp:ada\tAda\t1520\t2026-03-02T18:04:11\n"
                        "quillbop.score\tp:bo\tBo\t900\t2026-03-02T18:00:00\n"),
              0);
    // The first line is good, the second has a score that is not a number, and the third names
    // another board. The run ends with 1, yet the good line must be kept.
    EXPECT_EQ(ImportRun(data,
                        "quillbop.score\tp:cy\tCy\t1000\t2026-03-03T09:00:00\n"
                        "quillbop.score\tp:cy\tCy\tlots\t2026-03-03T09:00:00\n"
                        "other.board\tp:dee\tDee\t5\t2026-03-03T09:00:00\n"),
              1);

    engine::Engine e;
    platform::SqliteGameServicesOptions o;
    // The same file the app wrote to, opened again after both runs are over.
    o.databasePath = data / platform::SqliteGameServicesOptions::kFileName;
    o.leaderboardIds = {"quillbop.score"};
    std::string error;
    auto board = platform::SqliteGameServices::Open(e, o, nullptr, &error);
    ASSERT_NE(board, nullptr) << error;
    // Two scores from the first run and one from the second: ada, bo and cy.
    EXPECT_EQ(board->ScoreCount("quillbop.score"), 3);
    EXPECT_EQ(board->ScoreCount("other.board"), 0);
    const auto now = *engine::DateTime::Parse("2026-03-04T00:00:00");
    EXPECT_EQ(
        board->RankOf("quillbop.score", "p:ada", platform::LeaderboardTimeScope::AllTime, now), 1);
    // The scores are 1520, 1000 and 900, so cy comes second. They date from the two days before
    // now, which is fixed so that the result does not depend on the day of the run.
    EXPECT_EQ(board->RankOf("quillbop.score", "p:cy", platform::LeaderboardTimeScope::Week, now),
              2);
}

}  // namespace

// Minutes of play by the autoplay, end to end through the executable: the score adds up from
// what happened (rolls, landings, walls passed, coins picked), walls are passed as a good
// player would, and nothing is logged as a warning or an error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

TEST(AutoplayRunTest, ScoreIsRollsLandingsWallsAndCoins) {
    const fs::path work =
        fs::path(::testing::TempDir()) / ("qb-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path trace = work / "trace.jsonl";
    const std::string cmd =
        std::string(QB_EXE) +
        " --headless --autoplay --seed 21 --now 2026-04-01T08:00:00 --max-seconds 240"
        " --data-dir " +
        (work / "data").string() + " --config-dir " + (work / "config").string() + " --trace " +
        trace.string() + " 2>" + (work / "stderr.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    // Per run (from HomeEnd to PlayEnd; continues would carry the score on).
    int64_t rolls = 0, landings = 0, walls = 0, coins = 0, shown = 0;
    int runs = 0, passedTotal = 0, shownTotal = 0;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        const std::string ev = j["ev"];
        ASSERT_NE(ev, "log") << line;
        if (ev == "state" && j["state"] == "HomeEnd")
            rolls = landings = walls = coins = shown = 0;
        if (ev == "score" && j["reason"] == "roll")
            ++rolls;
        if (ev == "score" && j["reason"] == "wall") {
            ++walls;
            ++passedTotal;
        }
        if (ev == "land")
            ++landings;
        if (ev == "wall") {
            ++shown;
            ++shownTotal;
        }
        if (ev == "coin" && j.contains("picked"))
            coins += j["value"].get<int64_t>();
        if (ev == "state" && j["state"] == "PlayEnd")
            ++runs;
        if (ev == "score" && j["value"].get<int64_t>() != rolls + landings + 10 * walls + coins) {
            // Every score line must be explained by what happened before it; the landing's own
            // trace line comes before its score line.
            ADD_FAILURE() << "score " << j["value"] << " != " << rolls << " rolls + " << landings
                          << " landings + 10 x " << walls << " walls + " << coins << " coins at "
                          << line;
            return;
        }
    }
    EXPECT_GE(shownTotal, 40) << "four minutes of play meet many walls";
    // Each run ends at a wall it did not pass, and the wall in sight when time runs out.
    EXPECT_GE(passedTotal, shownTotal - runs - 1) << "a good player passes practically every wall";
    EXPECT_LE(runs, 1);
}

}  // namespace

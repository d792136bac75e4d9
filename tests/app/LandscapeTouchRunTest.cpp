// The game in a landscape window, end to end through the real executable: the screens' buttons
// take their taps in the UI's centred column, and in play a touch in the room beside the column
// jumps as one on the column does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

fs::path Fresh(const std::string& tag) {
    fs::path d =
        fs::path(::testing::TempDir()) / ("qb-landscape-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Canvas x of the room left and right of the column in a 960x540 window: the 1080-unit column
// is 1920 units high there, so the window is 3413 units wide and 1167 lie on either side.
const char* kScript = R"(# settings and back, then play with touches beside the column
2.5 tap Settings Btn
4.5 tap Back Btn
5.5 tap Play Btn
8.0 press -600 900
8.3 release -600 900
10.0 press 1680 900
10.3 release 1680 900
11.5 quit
)";

struct Trace {
    std::vector<std::string> acceptedTaps, refusedTaps, shownPanels, states;
    std::vector<double> jumps;  // the script's time of each take-off
};

Trace Read(const fs::path& file) {
    Trace t;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json j = nlohmann::json::parse(line);
        const std::string ev = j["ev"];
        if (ev == "tap")
            (j["accepted"].get<bool>() ? t.acceptedTaps : t.refusedTaps).push_back(j["path"]);
        else if (ev == "panel" && j["action"] == "show")
            t.shownPanels.push_back(j["name"]);
        else if (ev == "state")
            t.states.push_back(j["state"]);
        else if (ev == "jump")
            t.jumps.push_back(j["t"].get<double>());
    }
    return t;
}

TEST(LandscapeTouchRunTest, ButtonsAndTheSidesOfTheColumnTakeTouches) {
    const fs::path work = Fresh("run");
    std::ofstream(work / "script.txt") << kScript;
    const fs::path trace = work / "trace.jsonl";
    const std::string cmd = std::string(QB_EXE) +
                            " --headless --seed 5 --now 2026-05-01T09:00:00 --window-size 960x540"
                            " --data-dir " +
                            (work / "data").string() + " --config-dir " +
                            (work / "config").string() + " --script " +
                            (work / "script.txt").string() + " --trace " + trace.string() + " 2>" +
                            (work / "stderr.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Trace t = Read(trace);
    EXPECT_TRUE(t.refusedTaps.empty()) << t.refusedTaps.front();
    EXPECT_EQ(t.acceptedTaps.size(), 3u);
    EXPECT_NE(std::find(t.shownPanels.begin(), t.shownPanels.end(), "Settings Panel"),
              t.shownPanels.end());
    EXPECT_NE(std::find(t.states.begin(), t.states.end(), "Play"), t.states.end());
    // One take-off after each release beside the column.
    ASSERT_EQ(t.jumps.size(), 2u);
    EXPECT_GT(t.jumps[0], 8.0);
    EXPECT_LT(t.jumps[0], 10.0);
    EXPECT_GT(t.jumps[1], 10.0);
}

}  // namespace

// The autoplay between runs taps the screens' own buttons through the event system, as a
// finger would: the home screen's play button, the result screen's coin continue while it can
// pay, and its home button once it cannot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "game/ZuGameManager.h"
#include "support/GameHarness.h"

namespace {

TEST(AutoplayButtonsTest, ContinuesWhileCoinsLastThenGoesHomeAndPlaysAgain) {
    const auto work = GameHarness::FreshDir("autoplay-buttons");
    std::ofstream(work / "script.txt") << "0.2 call ZuDataManager.AddCoin 300\n";
    AppOptions o;
    o.headless = true;
    o.seed = 11;
    o.now = "2026-03-01T10:00:00";
    o.dataDir = (work / "data").string();
    o.configDir = (work / "config").string();
    o.trace = (work / "trace.jsonl").string();
    o.script = (work / "script.txt").string();
    o.assetsDir = QB_TEST_ASSETS_DIR;
    o.autoplay = true;
    o.autoplaySkill = 0.0f;
    o.autoplayContinue = true;
    {
        App app(o);
        std::string error;
        ASSERT_TRUE(app.Init(&error)) << error;
        // Until the play button has been tapped a second time, after the trip home.
        int homeEnds = 0;
        ZuGameState last = ZuGameState::None;
        while (homeEnds < 2 && app.engine().time().unscaledTime < 400.0 && app.Step()) {
            const ZuGameState now = ZuGameManager::Instance->currGameState;
            homeEnds += now != last && now == ZuGameState::HomeEnd;
            last = now;
        }
        ASSERT_EQ(homeEnds, 2);
    }

    std::vector<int> spent;
    std::vector<std::string> afterResult;
    int homeEnds = 0;
    bool resultEnded = false;
    std::ifstream in(work / "trace.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        const std::string ev = j["ev"];
        EXPECT_NE(ev, "log") << line;
        if (ev == "coins" && j["add"].get<int>() < 0)
            spent.push_back(-j["add"].get<int>());
        if (ev != "state")
            continue;
        const std::string state = j["state"];
        if (resultEnded)
            afterResult.push_back(state);
        resultEnded = state == "ResultEnd";
        homeEnds += state == "HomeEnd";
    }
    // 100 + 200 of the 300 coins (and whatever the runs picked up); the third price, 300, is
    // out of reach.
    ASSERT_EQ(spent, (std::vector<int>{100, 200}));
    EXPECT_EQ(afterResult, (std::vector<std::string>{"PlayBegin", "PlayBegin", "HomeBegin"}));
    EXPECT_EQ(homeEnds, 2);
}

}  // namespace

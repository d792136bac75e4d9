// A whole session driven by a headless script, every choice a tap through the UI's event
// system: home, play, death, the result screen, a continue paid with coins, another death and
// back home. The trace tells the story.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace {

const char* kSession = R"(# home -> play -> death -> result -> continue with coins -> death -> home
1.0 call ZuDataManager.AddCoin 250
2.0 tap @ZuUIHomeToPlayBtn
2.9 call ZuDataManager.AddCurrentScore 40 wall
3.1 call StartPlayDeadBeginState
7.5 tap Result Panel/Continue Container/Coin Btn
9.1 call StartPlayDeadBeginState
13.5 tap Result Panel/Continue Container/Close Btn
15.5 quit
)";

std::vector<std::string> Field(const std::vector<nlohmann::json>& events, const char* key) {
    std::vector<std::string> out;
    for (const auto& j : events)
        out.push_back(j[key].is_string() ? j[key].get<std::string>() : j[key].dump());
    return out;
}

TEST(ResultSessionTest, HomePlayDeathContinueDeathHome) {
    GameHarness::Options o;
    o.script = kSession;
    GameHarness game(o);
    while (game.RunSeconds(1.0)) {
    }

    const std::vector<std::string> run = {"HomeEnd", "PlayBegin",   "Play",   "PlayDeadBegin",
                                          "PlayEnd", "ResultBegin", "Result", "ResultEnd"};
    std::vector<std::string> expected = {"HomeBegin", "Home"};
    expected.insert(expected.end(), run.begin(), run.end());
    expected.insert(expected.end(), run.begin() + 1, run.end());
    expected.insert(expected.end(), {"HomeBegin", "Home"});
    EXPECT_EQ(game.States(), expected);

    const auto taps = game.Events("tap");
    ASSERT_EQ(taps.size(), 3u);
    for (const auto& t : taps)
        EXPECT_TRUE(t["accepted"].get<bool>()) << t.dump();
    EXPECT_EQ(Field(game.Events("click"), "kind"),
              (std::vector<std::string>{"normal", "normal", "normal"}));

    // The coin continue: 100 paid once, and the score carried into the second run.
    std::vector<std::string> spent;
    for (const auto& c : game.Events("coins"))
        if (c["add"].get<int>() < 0)
            spent.push_back(c.dump());
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_NE(spent[0].find("\"value\":150"), std::string::npos) << spent[0];

    // What the two result screens said.
    std::vector<std::string> curr, price, score;
    for (const auto& t : game.Events("text")) {
        const std::string path = t["path"];
        if (path.find("/Continue Count/Curr") != std::string::npos)
            curr.push_back(t["value"]);
        if (path.find("Coin Btn/Coin Amount") != std::string::npos)
            price.push_back(t["value"]);
        if (path.find("Curr Score Container/Score") != std::string::npos)
            score.push_back(t["value"]);
    }
    EXPECT_EQ(curr, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(price, (std::vector<std::string>{"100", "200"}));
    // 40 points count up in 8 steps; the second screen starts from 0 again and shows at
    // least the carried 40.
    ASSERT_GE(score.size(), 11u);
    EXPECT_EQ((std::vector<std::string>(score.begin(), score.begin() + 9)),
              (std::vector<std::string>{"0", "2", "5", "9", "14", "20", "27", "35", "40"}));
    EXPECT_EQ(score[9], "0");
    EXPECT_GE(std::stoi(score.back()), 40);

    // The result panel is pushed and leaves the stack each time.
    std::vector<std::string> resultPanel;
    for (const auto& p : game.Events("panel"))
        if (p["name"] == "Result Panel")
            resultPanel.push_back(p["action"].get<std::string>() + " " + p["stack"].dump());
    EXPECT_EQ(resultPanel, (std::vector<std::string>{R"(show ["Result Panel"])", R"(hide [])",
                                                     R"(show ["Result Panel"])", R"(hide [])"}));

    for (const auto& l : game.Events("log"))
        ADD_FAILURE() << "logged: " << l.dump();
}

}  // namespace

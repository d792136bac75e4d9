// The sudden offer driven as a player would, through the real ad network stand-in: one video
// per offer, however often back navigation shows the offer again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace {

// One play and back home, where the first play of the launch earns the offer.
const char* kToTheOffer =
    "1.0 call StartHomeEndState\n"
    "2.0 call StartPlayDeadBeginState\n"
    "2.5 call StartPlayEndState\n"
    "4.0 call SetNextGameState HomeBegin\n"
    "4.0 call StartResultEndState\n";

std::vector<int> CoinGains(GameHarness& g) {
    std::vector<int> gains;
    for (const auto& c : g.Events("coins"))
        if (c.value("add", 0) > 0)
            gains.push_back(c.value("add", 0));
    return gains;
}

TEST(SuddenOfferRunTest, TheOfferPaysOnceHoweverOftenBackShowsItAgain) {
    GameHarness::Options o;
    o.script = std::string(kToTheOffer) +
               "6.0 tap Video Watch Btn\n"
               "7.0 ad complete\n"
               "8.0 tap Shop Btn\n"
               "9.0 back\n"
               "10.0 tap Video Watch Btn\n"
               "11.0 ad complete\n"
               "12.0 tap Shop Btn\n"
               "13.0 back\n"
               "14.0 tap Video Watch Btn\n"
               "15.0 ad complete\n";
    GameHarness g(o);
    ASSERT_TRUE(g.RunSeconds(16.0));
    ASSERT_EQ(g.Events("offer").size(), 1u);
    EXPECT_EQ(g.Events("offer")[0].value("kind", ""), "suddenReward");
    EXPECT_EQ(CoinGains(g), std::vector<int>{40});
    std::vector<std::string> videos;
    for (const auto& a : g.Events("ad"))
        if (a.value("format", "") == "reward" && a.value("action", "") == "show")
            videos.push_back(a.value("reward", ""));
    EXPECT_EQ(videos, std::vector<std::string>{"SuddenReward_0"});
    // Each tap on the offer's button reached it; after the first it refuses with a warning.
    std::vector<std::string> answers;
    for (const auto& t : g.Events("tap")) {
        if (t.value("path", "").find("Video Watch Btn") == std::string::npos)
            continue;
        EXPECT_TRUE(t.value("accepted", false));
        for (const auto& c : g.Events("click"))
            if (c.value("f", -1) == t.value("f", -2))
                answers.push_back(c.value("kind", ""));
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"normal", "warning", "warning"}));
}

TEST(SuddenOfferRunTest, TheVideoPaysTheAmountTheOfferShows) {
    // A shop video watched on the way moves the next offer's amount, not this one's.
    GameHarness::Options o;
    o.script = std::string(kToTheOffer) +
               "6.0 tap Shop Btn\n"
               "7.0 tap Reward Video Btn\n"
               "8.0 ad complete\n"
               "9.0 back\n"
               "10.0 tap Video Watch Btn\n"
               "11.0 ad complete\n";
    GameHarness g(o);
    ASSERT_TRUE(g.RunSeconds(12.0));
    const auto gains = CoinGains(g);
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_EQ(gains[1], 40);
    std::vector<std::string> amounts;
    for (const auto& t : g.Events("text"))
        if (t.value("path", "").find("Sudden Reward Ad Panel") != std::string::npos)
            amounts.push_back(t.value("value", ""));
    EXPECT_EQ(amounts, std::vector<std::string>{"+ 40"});
}

}  // namespace

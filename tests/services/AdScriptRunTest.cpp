// A headless script finishes the open ad: `ad complete` watches a video to its end and it
// pays, `ad close` closes one early and an interstitial, and with nothing open it warns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ads/ZuADInterstitialManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "support/GameHarness.h"

namespace {

// Drives ads through timed script lines in a whole headless game and checks the events the game
// logs. Each test writes a script whose lines start with a time in seconds, runs the game past the
// last line, then filters the events by kind and compares them with what the script should cause.
// Ad, coin, log, tap and analytics events come from the same run, so a test can tie an ad that
// opened to its payment and its report.
TEST(AdScriptRunTest, ScriptCompletesAndClosesAds) {
    GameHarness::Options o;
    o.script =
        "5 call ZuADRewardVideoManager.ShowAd SuddenReward_1\n"
        "6 ad complete\n"
        "8 call ZuADRewardVideoManager.ShowAd ShopCoin\n"
        "9 ad close\n"
        "10 call ZuADInterstitialManager.ShowAd\n"
        "11 ad complete\n"
        "12 ad close\n";
    GameHarness game(o);
    // Runs one second past the last script line, so its effect is logged too.
    game.RunSeconds(13.0);

    std::vector<std::string> ads;
    for (const auto& ev : game.Events("ad")) {
        // Loads and the banner are not caused by the script, so they are kept out of the sequence
        // compared below.
        if (ev["action"] == "load" || ev["format"] == "banner")
            continue;
        std::string s = ev["format"].get<std::string>() + " " + ev["action"].get<std::string>();
        if (ev.contains("reward"))
            s += " " + ev["reward"].get<std::string>();
        ads.push_back(s);
    }
    // A video watched to its end logs complete and then close; one closed early logs close alone.
    // The interstitial is already closed by the "ad complete" at 11 s, which is why the "ad close"
    // at 12 s finds nothing open and gives the one warning counted below.
    const std::vector<std::string> expected = {
        "reward show SuddenReward_1",  "reward complete SuddenReward_1",
        "reward close SuddenReward_1", "reward show ShopCoin",
        "reward close ShopCoin",       "interstitial show",
        "interstitial close",
    };
    EXPECT_EQ(ads, expected);
    // The banner is shown 3 s after the splash and loads a second later.
    int bannerLoads = 0;
    // Adds 1 for each event that is both a banner and a load.
    for (const auto& ev : game.Events("ad"))
        bannerLoads += ev["format"] == "banner" && ev["action"] == "load";
    EXPECT_EQ(bannerLoads, 1);

    const auto coins = game.Events("coins");
    // Stops on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(coins.size(), 1u) << "only the watched video paid";
    EXPECT_EQ(coins[0]["add"], 50);

    int warnings = 0;
    for (const auto& ev : game.Events("log")) {
        if (ev["msg"] == "ad close: no full-screen ad is open")
            ++warnings;
    }
    EXPECT_EQ(warnings, 1);
}

// The tap on the ad's body at 5.5 s counts as a click. The close button refuses a tap 1 s after
// the ad opened and accepts one 4 s after, so the ad is closed once.
TEST(AdScriptRunTest, PlayerClosesTheAdOverTheScreenBlock) {
    GameHarness::Options o;
    o.script =
        "5 call ZuADInterstitialManager.ShowAd\n"
        "5.5 tap Ad Interstitial/Ad Body Btn\n"
        "6 tap Ad Close Btn\n"
        "9 tap Ad Close Btn\n";
    GameHarness game(o);
    game.RunSeconds(10.0);
    std::vector<std::string> taps;
    for (const auto& ev : game.Events("tap"))
        taps.push_back(ev["accepted"].get<bool>() ? "accepted" : "refused");
    EXPECT_EQ(taps, (std::vector<std::string>{"accepted", "refused", "accepted"}));
    std::vector<std::string> actions;
    for (const auto& ev : game.Events("ad")) {
        if (ev["format"] == "interstitial" && ev["action"] != "load")
            actions.push_back(ev["action"]);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"show", "click", "close"}));
}

// The network refuses a second full-screen ad while one is open. The refused show must leave
// nothing behind: the next video opens and pays, and only ads that opened are reported.
TEST(AdScriptRunTest, AShowRefusedWhileAnotherAdIsOpenLeavesTheNextOnePossible) {
    // In both rows the second show comes 0.5 s after the first, while that ad is still open, and
    // must be refused. The ad is finished at 4 s and the refused kind is asked for again at 6 s,
    // so three shows are requested and two open.
    struct Case {
        const char* name;
        const char* script;
        const char* warning;
        std::vector<std::string> shown;  // "format reward" of each ad that opened
        // How many coin payments are expected. Both rows contain one video that opens and is
        // watched, so it is 1 in either order.
        size_t paid;
    } kCases[] = {
        {"video over an interstitial",
         "2.5 call ZuADInterstitialManager.ShowAd\n"
         "3.0 call ZuADRewardVideoManager.ShowAd ShopCoin\n"
         "4.0 ad complete\n"
         "6.0 call ZuADRewardVideoManager.ShowAd ShopCoin\n"
         "7.0 ad complete\n",
         "ShowAd: the network did not open the rewarded video for ShopCoin",
         {"interstitial ", "reward ShopCoin"},
         1},
        {"interstitial over a video",
         "2.5 call ZuADRewardVideoManager.ShowAd ShopCoin\n"
         "3.0 call ZuADInterstitialManager.ShowAd\n"
         "4.0 ad complete\n"
         "6.0 call ZuADInterstitialManager.ShowAd\n"
         "7.0 ad complete\n",
         "ShowAd: the network did not open the interstitial",
         {"reward ShopCoin", "interstitial "},
         1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameHarness::Options o;
        o.script = c.script;
        // A new game for each row, so no ad state or event carries over.
        GameHarness game(o);
        game.RunSeconds(8.0);
        std::vector<std::string> shown;
        // An event without a reward falls back to an empty text, which leaves a space at the end,
        // as in "interstitial ".
        for (const auto& ev : game.Events("ad"))
            if (ev["action"] == "show" && ev["format"] != "banner")
                shown.push_back(ev["format"].get<std::string>() + " " + ev.value("reward", ""));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(game.Events("coins").size(), c.paid);
        int warnings = 0;
        for (const auto& ev : game.Events("log"))
            warnings += ev["msg"] == c.warning;
        EXPECT_EQ(warnings, 1);
        std::vector<std::string> reported;
        // Reports are counted from the analytics events, separately from the ad events, so a
        // report for the refused show would make three.
        for (const auto& ev : game.Events("analytics"))
            if (ev.value("name", "") == "Ad" && ev["params"].value("EventType", "") == "Show")
                reported.push_back(ev["params"].value("AdType", ""));
        EXPECT_EQ(reported.size(), 2u) << "one report for each ad that opened";
        EXPECT_EQ(reported.size(), shown.size());
        // A flag left set by the refused show would make that manager look as if its ad were still
        // open.
        EXPECT_FALSE(ZuADRewardVideoManager::Instance->isShown);
        EXPECT_FALSE(ZuADInterstitialManager::Instance->isShown);
    }
}

}  // namespace

// The continue offer: paying with coins at the rising price, refusals for lacking coins and
// used-up continues, the video button waiting for a video, and a tap during the way out that
// must not pay twice.
#include <gtest/gtest.h>

#include <string>

#include "ResultKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "ui/ZuUINaviCoinContainer.h"

namespace {
using S = ZuGameState;
// Plays runs up to the result screen, taps the offer's buttons there and checks coins, continue
// count, game state and click kind together, since a refused tap must leave the first three alone.
// The usual path is SetCoins, then ToOffer, then Tap, and RunToResult again for the next death.
// Buttons need time to appear, so a tap right after the state change is refused. Coin and video
// continues share one count, but only coin continues raise the price.
constexpr const char* kCoin = "Continue Container/Coin Btn";
constexpr const char* kVideo = "Continue Container/Reward Video Btn";
constexpr const char* kClose = "Continue Container/Close Btn";
// The names from here on pick label texts out of the log, where the last entry is what the label
// shows now; those above find buttons.
constexpr const char* kCurr = "Title Bar/Continue Count/Curr";
constexpr const char* kPrice = "Coin Btn/Coin Amount";
constexpr const char* kNaviCoins = "Curr Coin Count";

class ContinueTest : public ResultGame {
  protected:
    // Adds the difference to what is there, so the result does not depend on the starting balance:
    // with 200 coins, SetCoins(80) adds -120.
    void SetCoins(int coins) { DM().AddCoin(coins - DM().GetCurrCoin()); }
    // The offer is up: counters written, buttons in.
    void ToOffer(int score) {
        RunToResult(score);
        ASSERT_TRUE(game->RunUntil(S::Result));
        game->RunSeconds(1.5);
    }
    // The cover is the button's child "Fg"; while it is active, the button refuses taps.
    bool Covered(const char* button) { return Child(button).Find("Fg")->activeSelf(); }
};

TEST_F(ContinueTest, CoinContinuePaysThePriceAndTheNextDeathCostsMore) {
    SetCoins(250);
    ToOffer(7);
    EXPECT_EQ(Texts(kCurr).back(), "0");
    EXPECT_EQ(Texts(kPrice).back(), "100");
    EXPECT_EQ(Texts("Title Bar/Continue Count/Max"), std::vector<std::string>{"5"});
    EXPECT_FALSE(Covered(kCoin));

    Tap(Child(kCoin));
    EXPECT_EQ(Clicks().back(), "normal");
    // 250 coins less the first price of 100. The balance changes at once, while the counter on
    // screen takes time to follow.
    EXPECT_EQ(DM().GetCurrCoin(), 150);
    EXPECT_EQ(GM().continueCount, 1);
    EXPECT_EQ(GM().currGameState, S::ResultEnd);
    EXPECT_EQ(analytics->calls.back(), "Subtract Coin 150 100 2");
    // The counter runs down from 250 to 150.
    game->RunSeconds(1.2);
    const auto counted = Texts(kNaviCoins);
    // At least three texts are needed for the entry before the last to be a step on the way. That
    // entry must lie strictly between 150 and 250, which a counter jumping straight to the end
    // would not produce.
    ASSERT_GE(counted.size(), 3u);
    EXPECT_EQ(counted.back(), "150");
    const int middle = std::stoi(counted[counted.size() - 2]);
    EXPECT_GT(middle, 150);
    EXPECT_LT(middle, 250);

    // The run resumes with its score, and the next result asks more.
    ASSERT_TRUE(game->RunUntil(S::Play));
    EXPECT_EQ(DM().GetCurrentScore(), 7);
    RunToResult(0);
    game->RunSeconds(1.0);
    EXPECT_EQ(Texts(kCurr).back(), "1");
    EXPECT_EQ(Texts(kPrice).back(), "200");
}

TEST_F(ContinueTest, LackingCoinsIsRefusedAndFlashesTheCounter) {
    SetCoins(80);
    ToOffer(3);
    ZuUINaviCoinContainer& navi = *ZuUINaviCoinContainer::Instance;
    Tap(Child(kCoin));
    EXPECT_EQ(Clicks().back(), "warning");
    EXPECT_EQ(DM().GetCurrCoin(), 80);
    EXPECT_EQ(GM().continueCount, 0);
    // Short enough to catch the counter while it is still enlarged.
    game->RunSeconds(0.15);
    EXPECT_GT(navi.currCoinText->transform().localScale().x, 1.0f) << "the counter flashes";
    EXPECT_EQ(GM().currGameState, S::Result);
}

// The coins are far more than needed, so the refusals at the end can only come from the limit.
// Each pass of the loop pays one continue and dies again: one death before it and five inside make
// the sixth, which finds no continue left.
TEST_F(ContinueTest, SixthDeathCoversBothButtonsAndOnlyHomeLeadsOn) {
    SetCoins(100000);
    RunToResult(1);
    for (int i = 0; i < ZuGameManager::MaxContinueCount; ++i) {
        ASSERT_TRUE(game->RunUntil(S::Result));
        game->RunSeconds(1.0);
        Tap(Child(kCoin));
        ASSERT_EQ(GM().continueCount, i + 1);
        RunToResult(0);
    }
    ASSERT_TRUE(game->RunUntil(S::Result));
    game->RunSeconds(1.5);
    EXPECT_EQ(Texts(kCurr).back(), "5");
    EXPECT_TRUE(Covered(kCoin));
    EXPECT_TRUE(Covered(kVideo)) << "a video is ready, but the continues are used up";
    const int coins = DM().GetCurrCoin();
    Tap(Child(kCoin));
    Tap(Child(kVideo));
    // The whole click list is compared: five paid continues, then one refusal for each covered
    // button.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"normal", "normal", "normal", "normal", "normal",
                                                  "warning", "warning"}));
    EXPECT_EQ(DM().GetCurrCoin(), coins);
    EXPECT_EQ(video->shows, 0);
    Tap(Child(kClose));
    EXPECT_EQ(GM().nextGameState, S::HomeBegin);
    ASSERT_TRUE(game->RunUntil(S::Home));
    // The count belongs to a single run and starts over at home.
    EXPECT_EQ(GM().continueCount, 0);
}

TEST_F(ContinueTest, VideoThatBecomesAvailableUncoversWithinASecond) {
    SetCoins(500);
    video->ready = false;
    ToOffer(2);
    EXPECT_TRUE(Covered(kVideo));
    Tap(Child(kVideo));
    EXPECT_EQ(Clicks().back(), "warning");
    game->RunSeconds(1.0);  // 2.5 s after the offer came in
    video->ready = true;
    double waited = 0.0;
    // Polls in steps of 0.05 s. The 2 s cap ends the loop if the cover never goes, and the 1e-6
    // below allows for the rounding of twenty added steps.
    while (Covered(kVideo) && waited < 2.0) {
        game->RunSeconds(0.05);
        waited += 0.05;
    }
    EXPECT_FALSE(Covered(kVideo));
    EXPECT_LE(waited, 1.0 + 1e-6);

    Tap(Child(kVideo));
    EXPECT_EQ(video->shows, 1);
    EXPECT_EQ(video->shownType, ZuAdRewardType::Continue);
    EXPECT_TRUE(Covered(kVideo)) << "a second tap is refused";
    Tap(Child(kVideo));
    EXPECT_EQ(video->shows, 1);
    EXPECT_EQ(Clicks().back(), "warning");

    // Watched to the end: the video manager continues the run.
    GM().ContinuePlayState(true);
    RunToResult(0);
    ASSERT_TRUE(game->RunUntil(S::Result));
    // Well past the one-second check, with a video ready throughout, so the cover that remains is
    // the limit of one video and not a late update.
    game->RunSeconds(3.0);
    EXPECT_TRUE(Covered(kVideo)) << "one video continue per run";
    EXPECT_EQ(Texts(kPrice).back(), "100") << "a video continue does not raise the price";
    Tap(Child(kCoin));
    RunToResult(0);
    game->RunSeconds(1.0);
    // Both kinds count towards the limit, hence 2, while the price has moved up one step only.
    EXPECT_EQ(Texts(kCurr).back(), "2");
    EXPECT_EQ(Texts(kPrice).back(), "200") << "one video and one coin continue";
}

// A first coin tap is always made; second is the button tapped right after it, and next the state
// that must still be planned afterwards.
struct LeavingTapCase {
    const char* name;
    const char* second;
    S next;
};

class LeavingTapTest : public ContinueTest, public ::testing::WithParamInterface<LeavingTapCase> {};

TEST_P(LeavingTapTest, TapsWhileLeavingAreRefused) {
    const LeavingTapCase& c = GetParam();
    SetCoins(1000);
    ToOffer(3);
    Tap(Child(kCoin));
    ASSERT_EQ(GM().currGameState, S::ResultEnd);
    // No time runs since the first tap, so the button is still on screen and only the ResultEnd
    // state can refuse it.
    Tap(Child(c.second));
    EXPECT_EQ(Clicks().back(), "warning");
    // 1000 less one price of 100; a second payment would show as a lower balance.
    EXPECT_EQ(DM().GetCurrCoin(), 900);
    EXPECT_EQ(GM().continueCount, 1);
    EXPECT_EQ(GM().nextGameState, c.next);
    ASSERT_TRUE(game->RunUntil(S::Play));
}

// The generator turns the case name into part of the test name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Continue, LeavingTapTest,
    ::testing::Values(LeavingTapCase{"SecondCoinTapPaysNothing", kCoin, S::PlayBegin},
                      LeavingTapCase{"HomeTapKeepsThePaidContinue", kClose, S::PlayBegin}),
    [](const auto& info) { return std::string(info.param.name); });

struct AppearingTapCase {
    const char* name;
    const char* button;
    double after;  // seconds after the result screen begins
    bool takes;
};

class AppearingTapTest : public ContinueTest,
                         public ::testing::WithParamInterface<AppearingTapCase> {};

// The coin button fades in from 0.6 s, the video button from 0.9 s (the screen block alone
// covers only the first 0.3 s).
TEST_P(AppearingTapTest, ButtonsTakeTapsOnlyOnceTheyHaveBegunToAppear) {
    const AppearingTapCase& c = GetParam();
    SetCoins(500);
    RunToResult(3);
    game->RunSeconds(c.after);
    // Checks the premise first: if the fade timing changes, the test stops here and does not blame
    // the tap handling.
    ASSERT_EQ(Child(c.button).GetComponent<engine::CanvasGroup>()->alpha > 0.0f, c.takes);
    const int shows = video->shows;
    Tap(Child(c.button));
    EXPECT_EQ(Clicks().back(), c.takes ? "normal" : "warning");
    // Either button can be under test, so a taken tap shows as fewer coins or as one more video
    // request.
    const bool paid = DM().GetCurrCoin() < 500 || video->shows > shows;
    EXPECT_EQ(paid, c.takes);
    if (!c.takes) {
        EXPECT_EQ(GM().continueCount, 0);
        // Once it shows, the same button works.
        game->RunSeconds(0.6);
        // The extra 0.6 s brings the refused cases to 1.05 s for the coin button and 1.4 s for the
        // video button, both past the start of their fades.
        Tap(Child(c.button));
        EXPECT_EQ(Clicks().back(), "normal");
    }
}

// The times sit on either side of each fade's start. At 0.45 s the screen block has already gone,
// so the refusal is the button's own; at 0.8 s the coin button takes taps while the video button
// does not yet.
INSTANTIATE_TEST_SUITE_P(
    Continue, AppearingTapTest,
    ::testing::Values(AppearingTapCase{"CoinButtonStillInvisible", kCoin, 0.45, false},
                      AppearingTapCase{"CoinButtonAppearing", kCoin, 0.8, true},
                      AppearingTapCase{"VideoButtonStillInvisible", kVideo, 0.8, false},
                      AppearingTapCase{"VideoButtonAppearing", kVideo, 1.1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

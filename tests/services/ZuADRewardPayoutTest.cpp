// What a rewarded video pays, in a whole headless game: each reward type watched to the end
// through the ad network, and a daily-reward video closed early.
#include <gtest/gtest.h>

#include <optional>

#include "AdFakes.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/ads/AdNetwork.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "support/GameHarness.h"

namespace {

// The pointers own nothing: the components belong to the engine's objects, so they may be used
// only while the game lives.
struct DailyParts {
    RecordingNotifications* notifications = nullptr;
    std::array<RecordingDailyItem*, 3> items{};
};

// A game at home with a video loaded; the daily-reward parts are recording stand-ins.
struct PayoutGame {
    // Declared before game because the beforeBuild callback writes into it through this while the
    // harness is being built.
    DailyParts parts;
    std::unique_ptr<GameHarness> game;

    PayoutGame() {
        GameHarness::Options o;
        // The callback gets the engine before the game is ready, so the recorders already exist
        // when the game starts looking for its daily-reward parts.
        o.beforeBuild = [this](engine::Engine& e) {
            parts.notifications = &e.CreateObject("Noti").AddComponent<RecordingNotifications>();
            engine::GameObject& box = e.CreateObject("Daily Reward Content");
            auto& container = box.AddComponent<ZuUIDailyRewardContentContainer>();
            // The index is the daily reward's number: item i here, RewardDate(i) and
            // DailyRewardDelay_i all mean the same reward.
            for (size_t i = 0; i < 3; ++i) {
                parts.items[i] = &box.CreateChild("Item").AddComponent<RecordingDailyItem>();
                container.arrContentItem[i] = parts.items[i];
            }
        };
        game = std::make_unique<GameHarness>(o);
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow; a failure here is reported but the test goes on.
        EXPECT_TRUE(game->RunUntil(ZuGameState::Home));
        // The daily reward screen fills the container with its own items as it is created;
        // the stand-ins go back in afterwards.
        for (size_t i = 0; i < 3; ++i)
            ZuUIDailyRewardContentContainer::Instance->arrContentItem[i] = parts.items[i];
        // Gives the ad network time to load a video; the tests call ShowAd at once and rely on
        // HasAd being true.
        game->RunSeconds(1.0);
        EXPECT_TRUE(ZuADRewardVideoManager::Instance && ZuADRewardVideoManager::Instance->HasAd());
        // Fixed start dates, so an unchanged one reads back the same as time goes by.
        for (int k = 0; k < 3; ++k) {
            // The three keys end in 0, 1 and 2 and get 9:00, 10:00 and 11:00 of one day, so no two
            // rewards share a date.
            ZuDataManager::Instance->SetDailyRewardStartDate(
                ZuDataManager::strDailyRewardDatePrefix + std::to_string(k),
                engine::DateTime::FromCivil(2026, 2, 27, 9 + k, 0, 0));
        }
    }
    // Lets the test play the viewer, who either watches the open video to its end or closes it. It
    // goes through the game manager, so it needs a built game.
    platform::AdNetwork& ads() { return *ZuGameManager::Instance->platform().adNetwork; }
    // Reads the stored date anew on each call, so a value kept from before the video can be
    // compared with one read after it.
    engine::DateTime RewardDate(int k) {
        return ZuDataManager::Instance->GetDailyRewardStartDate(
            ZuDataManager::strDailyRewardDatePrefix + std::to_string(k));
    }
};

// One row of expected results. The name serves twice: as the test's name, so it may hold only
// letters, digits and underscores, and as the product text expected in analytics.
struct PayoutCase {
    const char* name;
    ZuAdRewardType type;
    // Both bounds are inclusive. Equal bounds fix the amount, as 40 and 40 do, while 5 and 50
    // accept any payout between them.
    int coinsMin, coinsMax;  // coins paid
    int suddenCount;         // added to suddenRewardADWatchCount
    int daily;               // the daily reward shortened, or -1
    // The shortening is in seconds and is checked as a move of the start date into the past.
    double reduce, delay;    // its shortening and its notification's delay
    bool continues;
};

class ZuADRewardPayoutTest : public ::testing::TestWithParam<PayoutCase> {};

// Takes the state before the video, plays it through and compares everything a reward could touch,
// so a payout that leaks into another reward's state fails as well.
TEST_P(ZuADRewardPayoutTest, VideoWatchedToTheEndPaysItsRewardOnly) {
    const PayoutCase& c = GetParam();
    PayoutGame g;
    ZuDataManager& data = *ZuDataManager::Instance;
    // Coins and watch count are compared as differences, so the test does not depend on what a new
    // game starts with.
    const int coins = data.GetCurrCoin();
    const int sudden = data.suddenRewardADWatchCount;
    std::array<engine::DateTime, 3> dates{g.RewardDate(0), g.RewardDate(1), g.RewardDate(2)};

    // The reward type is given when the video is shown, but it is paid only on completion.
    ZuADRewardVideoManager::Instance->ShowAd(true, c.type);
    ASSERT_TRUE(ZuADRewardVideoManager::Instance->isShown);
    g.game->RunSeconds(0.5);
    // No game time runs between this call and the checks below, so the whole payout has to happen
    // inside it.
    ASSERT_TRUE(g.ads().CompleteOpenAd());
    EXPECT_FALSE(ZuADRewardVideoManager::Instance->isShown);

    const int paid = data.GetCurrCoin() - coins;
    EXPECT_GE(paid, c.coinsMin);
    EXPECT_LE(paid, c.coinsMax);
    EXPECT_EQ(data.suddenRewardADWatchCount - sudden, c.suddenCount);
    const ZuGameManager& gm = *ZuGameManager::Instance;
    // These are absolute values, not differences: a new game has used no continue yet.
    EXPECT_EQ(gm.rewardVideoContinueCount, c.continues ? 1 : 0);
    EXPECT_EQ(gm.continueCount, c.continues ? 1 : 0);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Old minus new, so an earlier start date gives a positive number. For DailyRewardDelay_0
        // the date goes from 9:00 to 8:00, which is 3,600,000,000 microseconds or 3600 seconds.
        const double moved = (dates[k].micros - g.RewardDate(k).micros) / 1e6;
        EXPECT_DOUBLE_EQ(moved, k == c.daily ? c.reduce : 0.0);
        EXPECT_EQ(g.parts.items[k]->completed, k == c.daily ? 1 : 0);
    }
    if (c.daily >= 0) {
        // Stops here on a wrong count, because the next lines read the first element.
        ASSERT_EQ(g.parts.notifications->added.size(), 1u);
        EXPECT_EQ(g.parts.notifications->added[0].first, c.daily);
        EXPECT_FLOAT_EQ(g.parts.notifications->added[0].second, static_cast<float>(c.delay));
    } else {
        EXPECT_TRUE(g.parts.notifications->added.empty());
    }
    // Coin payouts are reported as earned currency, with the reward type as the product.
    int earned = 0;
    // No mark is taken before the video, so an earning logged earlier in the run would be counted
    // too.
    for (const auto& ev : g.game->Events("analytics")) {
        if (ev["name"] == "EarnVirtualCurrency") {
            ++earned;
            EXPECT_EQ(ev["params"]["Product"], c.name);
            EXPECT_EQ(ev["params"]["AddType"], "VideoADReward");
            // Ties the report to the real change in the balance, which matters for ShopCoin, where
            // the amount is not known beforehand.
            EXPECT_EQ(ev["params"]["AddAmount"], paid);
        }
    }
    // A reward without coins, such as Continue, must not log an earning of zero.
    EXPECT_EQ(earned, paid > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachRewardType, ZuADRewardPayoutTest,
    ::testing::Values(
        PayoutCase{"Continue", ZuAdRewardType::Continue, 0, 0, 0, -1, 0, 0, true},
        PayoutCase{"ShopCoin", ZuAdRewardType::ShopCoin, 5, 50, 1, -1, 0, 0, false},
        PayoutCase{"DailyRewardDelay_0", ZuAdRewardType::DailyRewardDelay_0, 0, 0, 0, 0, 3600,
                   14400, false},
        PayoutCase{"DailyRewardDelay_1", ZuAdRewardType::DailyRewardDelay_1, 0, 0, 0, 1, 10800,
                   64800, false},
        PayoutCase{"DailyRewardDelay_2", ZuAdRewardType::DailyRewardDelay_2, 0, 0, 0, 2, 43200,
                   604800, false},
        PayoutCase{"SuddenReward_0", ZuAdRewardType::SuddenReward_0, 40, 40, 1, -1, 0, 0, false},
        PayoutCase{"SuddenReward_1", ZuAdRewardType::SuddenReward_1, 50, 50, 1, -1, 0, 0, false},
        PayoutCase{"SuddenReward_2", ZuAdRewardType::SuddenReward_2, 60, 60, 1, -1, 0, 0, false}),
    [](const ::testing::TestParamInfo<PayoutCase>& info) { return info.param.name; });

// The counterpart of the full watch: the same kind of video is left after two seconds, and date,
// notification, item and coins must all stay as they were.
TEST(ZuADRewardEarlyCloseTest, DailyRewardVideoClosedEarlyPaysNothingAndKeepsItsTime) {
    PayoutGame g;
    const engine::DateTime before = g.RewardDate(1);
    const int coins = ZuDataManager::Instance->GetCurrCoin();
    ZuADRewardVideoManager::Instance->ShowAd(true, ZuAdRewardType::DailyRewardDelay_1);
    g.game->RunSeconds(2.0);
    ASSERT_TRUE(g.ads().CloseOpenAd());
    // Time passes after the close so that a payout arriving late would be caught as well.
    g.game->RunSeconds(0.5);
    EXPECT_FALSE(ZuADRewardVideoManager::Instance->isShown);
    EXPECT_FALSE(ZuADRewardVideoManager::Instance->isCompleted);
    EXPECT_EQ(g.RewardDate(1).micros, before.micros);
    EXPECT_TRUE(g.parts.notifications->added.empty());
    EXPECT_EQ(g.parts.items[1]->completed, 0);
    EXPECT_EQ(ZuDataManager::Instance->GetCurrCoin(), coins);
}

}  // namespace

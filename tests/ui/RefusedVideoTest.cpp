// Every screen that asks for a rewarded video, with the game's own video manager over an adapter
// that opens or refuses the show: a refused video leaves the screen usable at once (its button
// uncovered, no screen block), plays the warning click and pays nothing, and the next tap's
// video opens and pays once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ResultKit.h"
#include "progression/ZuDailyRewardClock.h"
#include "progression/ZuUIDailyRewardContentBtn.h"
#include "progression/ZuUIDailyRewardContentContainer.h"
#include "progression/ZuUIDailyRewardContentItem.h"
#include "progression/ZuUIDailyRewardPanel.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "support/RecordingFrame.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUINaviShopBtn.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUIShopCoinRewardVideoBtn.h"
#include "ui/ZuUISuddenRewardAdContentContainer.h"
#include "ui/ZuUISuddenRewardAdPanel.h"
#include "ui/ZuUISuddenRewardAdVideoBtn.h"

namespace {

enum class Caller { SuddenOffer, ShopCoin, DailyReward, Continue };

struct RefusalCase {
    const char* name;
    Caller caller;
    bool firstOpens;  // false: the network refuses the first tap's video
};

class RefusedVideoTest : public ResultGame, public ::testing::WithParamInterface<RefusalCase> {
  protected:
    RefusedVideoTest() { realVideo = true; }

    ZuADRewardVideoManager& Video() { return *ZuADRewardVideoManager::Instance; }

    // The adapter under the game's video manager from now on.
    void UseFrame() {
        frame = &E().CreateObject("Refusing Network").AddComponent<RecordingFrame>();
        Video().lAdFrame = {frame};
        Video().showIndex = 0;
    }

    // Opens the caller's screen with its button ready; returns the button.
    engine::GameObject* OpenScreen(Caller c) {
        switch (c) {
            case Caller::SuddenOffer: {
                ZuUISuddenRewardAdPanel::Instance->ShowOffer();
                ZuUIHomePanel::Instance->Hide(false);
                game->RunSeconds(1.5);  // past the splash's fade and the offer's
                return &ZuUISuddenRewardAdPanel::Instance->contentContainer->videoBtn->gameObject();
            }
            case Caller::ShopCoin: {
                E().sceneRoot().GetComponentInChildren<ZuUINaviShopBtn>(true)->OnClick();
                game->RunSeconds(1.5);  // past the fade-in and the first availability check
                return &E().sceneRoot()
                            .GetComponentInChildren<ZuUIShopCoinRewardVideoBtn>(true)
                            ->gameObject();
            }
            case Caller::DailyReward: {
                // The first reward's wait has just begun.
                DM().SetDailyRewardStartDate(ZuDailyRewardClock::StartDateKey(0),
                                             E().clock().Now());
                ZuUIDailyRewardPanel::Instance->Show();
                game->RunSeconds(1.0);
                return &DailyItem().contentBtn->gameObject();
            }
            case Caller::Continue: {
                RunToResult(3);
                EXPECT_TRUE(game->RunUntil(ZuGameState::Result));
                game->RunSeconds(1.5);
                return &Child("Continue Container/Reward Video Btn");
            }
        }
        return nullptr;
    }

    ZuUIDailyRewardContentItem& DailyItem() {
        return *ZuUIDailyRewardContentContainer::Instance->arrContentItem[0];
    }

    // Whether a watched video paid, on the caller's own measure: coins, the wait cut short, or
    // a continue.
    bool Paid(Caller c) {
        switch (c) {
            case Caller::SuddenOffer:
            case Caller::ShopCoin:
                return DM().GetCurrCoin() > coinsBefore;
            case Caller::DailyReward:
                DailyItem().CalcRemainingTime();
                return ZuDailyRewardClock::Delay(0) - DailyItem().remainingTime >=
                       ZuDailyRewardClock::AdReduceTime(0);
            case Caller::Continue:
                return GM().rewardVideoContinueCount > 0;
        }
        return false;
    }

    // A finger's tap at the button's centre, as the player's would land.
    void FingerTap(engine::GameObject& button) {
        ASSERT_TRUE(game->TapCentre(button));
        game->RunSeconds(0.05);
    }

    static bool Covered(engine::GameObject& button) {
        engine::GameObject* fg = button.Find("Fg");
        return fg && fg->activeSelf();
    }

    RecordingFrame* frame = nullptr;
    int coinsBefore = 0;
};

TEST_P(RefusedVideoTest, ARefusedVideoLeavesTheScreenUsableAndPaysNothing) {
    const RefusalCase& c = GetParam();
    UseFrame();
    engine::GameObject* button = OpenScreen(c.caller);
    ASSERT_NE(button, nullptr);
    coinsBefore = DM().GetCurrCoin();
    const bool coveredBefore = Covered(*button);
    if (c.caller != Caller::DailyReward) {
        ASSERT_FALSE(coveredBefore) << "a video is ready, the button takes taps";
    }

    frame->opens = c.firstOpens;
    FingerTap(*button);
    ASSERT_EQ(frame->videoSound.size(), 1u) << "the tap asked the network";
    if (!c.firstOpens) {
        EXPECT_EQ(Clicks().back(), "warning");
        EXPECT_FALSE(Video().isShown);
        EXPECT_FALSE(ZuUIScreenBlockBtn::Instance->isActive()) << "no block left in front";
        EXPECT_EQ(Covered(*button), coveredBefore) << "the button as it was before the tap";
        game->RunSeconds(4.0);  // past every timer a show starts
        EXPECT_FALSE(Paid(c.caller));
        EXPECT_FALSE(ZuUIScreenBlockBtn::Instance->isActive());

        // The screen takes the player's next tap, and this time the video opens.
        frame->opens = true;
        FingerTap(*button);
        ASSERT_EQ(frame->videoSound.size(), 2u) << "a finger's tap reached the button";
    }
    EXPECT_EQ(Clicks().back(), "normal");
    EXPECT_TRUE(Video().isShown);
    if (c.caller != Caller::DailyReward) {
        EXPECT_TRUE(Covered(*button)) << "no second video for this tap";
    }
    Video().DidComplete(1.0);
    Video().DidClose();
    game->RunSeconds(0.5);
    EXPECT_TRUE(Paid(c.caller)) << "the video that opened pays";
    // (A continued run brings its own block as the screen changes.)
    if (c.caller != Caller::Continue) {
        EXPECT_FALSE(ZuUIScreenBlockBtn::Instance->isActive());
    }
}

const RefusalCase kRefusalCases[] = {
    {"SuddenOfferRefused", Caller::SuddenOffer, false},
    {"SuddenOfferOpens", Caller::SuddenOffer, true},
    {"ShopCoinRefused", Caller::ShopCoin, false},
    {"ShopCoinOpens", Caller::ShopCoin, true},
    {"DailyRewardRefused", Caller::DailyReward, false},
    {"DailyRewardOpens", Caller::DailyReward, true},
    {"ContinueRefused", Caller::Continue, false},
    {"ContinueOpens", Caller::Continue, true},
};

INSTANTIATE_TEST_SUITE_P(Callers, RefusedVideoTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

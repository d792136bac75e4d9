// The coin shop's video button and the sudden reward offer: the amount and the reward type for
// each number of coin videos watched, one video per offer, and the cover while no video is
// loaded.
#include <gtest/gtest.h>

#include "UIGame.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUIFocusEffectBg.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUINaviShopBtn.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUIShopCoinRewardVideoBtn.h"
#include "ui/ZuUIShopPanel.h"
#include "ui/ZuUISuddenRewardAdContentContainer.h"
#include "ui/ZuUISuddenRewardAdPanel.h"
#include "ui/ZuUISuddenRewardAdVideoBtn.h"

namespace ui_test {
namespace {

using Names = std::vector<std::string>;

class ShopTest : public UIGame {};

// The offer grows by 10 coins per watched video, from 40 to 60, and a count beyond the table falls
// back to the first entry: 7 gives 40 and SuddenReward_0, not the highest step.
TEST_F(ShopTest, SuddenOfferAmountAndRewardFollowTheVideosWatched) {
    const struct {
        const char* name;
        int watched;
        const char* label;
        ZuAdRewardType type;
    } kCases[] = {
        {"first", 0, "+ 40", ZuAdRewardType::SuddenReward_0},
        {"after one video", 1, "+ 50", ZuAdRewardType::SuddenReward_1},
        {"after two videos", 2, "+ 60", ZuAdRewardType::SuddenReward_2},
        {"out of table", 7, "+ 40", ZuAdRewardType::SuddenReward_0},
    };
    ZuUISuddenRewardAdPanel& panel = *ZuUISuddenRewardAdPanel::Instance;
    ASSERT_NE(panel.contentContainer, nullptr);
    ZuUISuddenRewardAdContentContainer& content = *panel.contentContainer;
    ASSERT_NE(content.videoBtn, nullptr);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Set before ShowOffer, since the label and the reward type are expected to follow the
        // count at that time.
        ZuDataManager::Instance->suddenRewardADWatchCount = c.watched;
        video->shown.clear();
        panel.ShowOffer();
        ZuUIHomePanel::Instance->Hide(false);
        game->RunSeconds(0.5);
        EXPECT_EQ(Text(content.rewardCoinAmountText), c.label);
        EXPECT_EQ(game->Events("text").back()["value"], c.label);
        EXPECT_TRUE(content.coinFocusEffectBg->gameObject().activeSelf()) << "glowing";
        EXPECT_EQ(Stack(), (Names{"Home Panel", "Sudden Reward Ad Panel"}));

        content.videoBtn->OnClick();
        // The second tap comes without any time passing, so the refusal cannot depend on an
        // animation or a timer.
        content.videoBtn->OnClick();
        EXPECT_EQ(video->shown, std::vector<ZuAdRewardType>{c.type}) << "one video per offer";
        EXPECT_EQ(ClickKinds().back(), "warning");

        ZuGameManager::Instance->BackNavigation();
        game->RunSeconds(0.5);
        EXPECT_EQ(Stack(), (Names{"Home Panel"}));
        EXPECT_FALSE(content.coinFocusEffectBg->gameObject().activeSelf());
    }
}

TEST_F(ShopTest, VideoButtonIsCoveredUntilAVideoIsLoadedAndAgainAfterATap) {
    video->ready = false;
    Get<ZuUINaviShopBtn>().OnClick();
    game->RunSeconds(0.5);
    ZuUIShopCoinRewardVideoBtn& btn = Get<ZuUIShopCoinRewardVideoBtn>();
    ASSERT_NE(btn.fgGameObj, nullptr);
    EXPECT_EQ(Text(btn.coinCountText), "Random (5 ~ 50)");
    EXPECT_TRUE(btn.fgGameObj->activeSelf());
    btn.OnClick();
    EXPECT_EQ(ClickKinds().back(), "warning");
    EXPECT_TRUE(video->shown.empty());

    video->ready = true;
    // Just over one second, so that at least one of the button's periodic checks falls inside
    // whatever its phase.
    game->RunSeconds(1.1);
    EXPECT_FALSE(btn.fgGameObj->activeSelf()) << "checked once a second";
    btn.OnClick();
    EXPECT_EQ(video->shown, std::vector<ZuAdRewardType>{ZuAdRewardType::ShopCoin});
    EXPECT_EQ(ClickKinds().back(), "normal");
    EXPECT_TRUE(btn.fgGameObj->activeSelf());
    EXPECT_TRUE(ZuUIScreenBlockBtn::Instance->gameObject().activeSelf()) << "waiting block";
    // The recorded video never ends, so the block would otherwise stay up over the rest of the
    // test.
    ZuUIScreenBlockBtn::Instance->Hide();  // the video manager's part when the video ends
    btn.OnClick();
    EXPECT_EQ(video->shown.size(), 1u) << "covered right after the tap";
    // The video stays ready all along, so the cover now comes from the tap and not from a missing
    // video. It holds at 2.5 s and is gone at 3.2 s.
    game->RunSeconds(2.5);
    EXPECT_TRUE(btn.fgGameObj->activeSelf());
    game->RunSeconds(0.7);
    EXPECT_FALSE(btn.fgGameObj->activeSelf()) << "from 3 s on, with a video loaded";
}

TEST_F(ShopTest, ShopHidesTheNavigationShopButtonWhileShown) {
    ZuUINaviShopBtn& shopBtn = Get<ZuUINaviShopBtn>();
    shopBtn.OnClick();
    game->RunSeconds(0.5);
    EXPECT_FALSE(shopBtn.gameObject().activeSelf());
    ZuGameManager::Instance->BackNavigation();
    game->RunSeconds(0.5);
    EXPECT_TRUE(shopBtn.gameObject().activeSelf());
    // The button shrinks as it hides, so being active is not enough: it must also be back at full
    // size.
    EXPECT_FLOAT_EQ(shopBtn.transform().localScale().x, 1.0f);

    // Closed again before the button finished shrinking: it comes back all the same.
    shopBtn.OnClick();
    // No time runs between the click and this call, so the closing meets the hiding animation at
    // its very start.
    ZuGameManager::Instance->BackNavigation();
    game->RunSeconds(0.6);
    EXPECT_TRUE(shopBtn.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(shopBtn.transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace ui_test

// Buying a skin: the coins it takes, what the screens show afterwards, what is reported, and
// that a skin is never paid for twice.
#include <algorithm>

#include "CharacterGame.h"

namespace {

// Buys skins by tapping a locked item and pressing yes, then compares coins, ownership, panels,
// reports and trace. The fixture opens the Face tab and takes the first face, still locked and
// with no coins added, so each test adds the amount it needs. A tap leads to the confirmation when
// the coins suffice, and yes leads on to the unlock screen. Back from there returns to the
// character panel, which stays on the container's stack throughout.
class CharacterPurchaseTest : public CharacterGame {
  protected:
    void SetUp() override {
        StartGame();
        OpenPanel();
        OpenTab(ZuCharacterTextureType::Face);
        face = Grid().arrFaceCharacterName.front();
    }
    std::string face;
};

struct CoinCase {
    const char* name;
    int coins;
    bool opensConfirmation;
};

// The price is 200, so 200 and 199 sit on either side of the limit, and 0 covers an empty purse.
const CoinCase kCoinCases[] = {
    {"ExactlyThePrice", 200, true},
    {"OneCoinShort", 199, false},
    {"NoCoins", 0, false},
};

// SetUp comes from the purchase fixture, so the Face tab is already open when the test body
// starts.
class CharacterCoinTest : public CharacterPurchaseTest,
                          public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CharacterCoinTest, LockedSkinOpensConfirmationOnlyWhenAffordable) {
    const CoinCase& c = GetParam();
    // The zero case skips the call, so it tests a purse that was not touched at all.
    if (c.coins > 0)
        DM().AddCoin(c.coins);
    ASSERT_TRUE(game->RunSeconds(0.1));
    Tap(face);
    EXPECT_EQ(ZuUICharacterBuyConfirmPanel::Instance->isShown(), c.opensConfirmation);
    // Exactly one of the two panels may report itself shown: a covered panel answers false here
    // although it is still on the stack.
    EXPECT_EQ(Panel().isShown(), !c.opensConfirmation);
    const auto clicks = TraceValues("click", "kind");
    ASSERT_FALSE(clicks.empty());
    // The item's tap is the latest click, so the last entry tells whether it was accepted or
    // refused.
    EXPECT_EQ(clicks.back(), c.opensConfirmation ? "normal" : "warning");
    // Nothing is paid before yes.
    EXPECT_EQ(DM().GetCurrCoin(), c.coins);
    EXPECT_FALSE(DM().IsCharacterPurchased(face));
    if (c.opensConfirmation) {
        EXPECT_EQ(ZuUICharacterBuyConfirmPanel::Instance->selectedItemBtn, Button(face));
        EXPECT_EQ(ZuUICharacterBuyConfirmPanel::Instance->contentContainer->buyConfirmYesBtn
                      ->characterPrice,
                  200);
        // The character panel is covered, not closed.
        EXPECT_TRUE(ZuUIContainer::Instance->ContainsShownScenePanel(&Panel()));
    }
}

INSTANTIATE_TEST_SUITE_P(Coins, CharacterCoinTest, ::testing::ValuesIn(kCoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterPurchaseTest, YesPaysUnlocksWearsAndOpensTheUnlockScreen) {
    DM().AddCoin(250);
    ASSERT_TRUE(game->RunSeconds(0.1));
    Tap(face);
    ConfirmYes();
    ASSERT_TRUE(game->RunSeconds(0.5));

    // 250 added less the price of 200 leaves 50.
    EXPECT_EQ(DM().GetCurrCoin(), 50);
    EXPECT_TRUE(DM().IsCharacterPurchased(face));
    EXPECT_EQ(DM().GetLastSelectedCharacter(), face);
    const auto adds = TraceValues("coins", "add");
    ASSERT_FALSE(adds.empty());
    EXPECT_EQ(adds.back(), "-200");
    // The navigation bar shows the change.
    EXPECT_EQ(LastText("Add Container/Count"), "-200");
    // The count starts from none owned, so one purchase gives 1 of however many faces the
    // catalogue holds.
    EXPECT_EQ(Panel().faceTab->itemCountText->text(),
              "1 / " + std::to_string(Grid().arrFaceCharacterName.size()));
    EXPECT_EQ(Panel().selectedCharacterTab, Panel().faceTab);
    EXPECT_TRUE(Grid().FindCharacterTextureData(face)->isPurchased);
    EXPECT_EQ(Grid().selectedItemBtn, Button(face));
    // Worn at once, on the front of the cube.
    EXPECT_EQ(CubeTexture(), Grid().FindCharacterTextureData(face)->sprite.path);
    EXPECT_TRUE(CubeWearsFrontOnly());
    // Reported in this order.
    const std::vector<std::string> expected = {"Subtract Coin 50 200 1 " + face, "Buy " + face};
    // The whole list is compared, so an extra report or a swapped order fails too.
    EXPECT_EQ(analytics->calls, expected);
    const auto clips = TraceValues("sound", "clip");
    // Other sounds may be traced as well, so it is enough that one clip name contains this text.
    EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [](const std::string& c) {
        return c.find("Bell_Voice_Positive") != std::string::npos;
    }));
    const auto skins = game->Events("skin");
    ASSERT_FALSE(skins.empty());
    EXPECT_EQ(skins.back().value("name", ""), face);
    EXPECT_EQ(skins.back().value("type", ""), "Face");

    // The confirmation left the stack; back from the unlock screen returns to the panel.
    EXPECT_TRUE(ZuUICharacterUnlockSharePanel::Instance->isShown());
    EXPECT_FALSE(
        ZuUIContainer::Instance->ContainsShownScenePanel(ZuUICharacterBuyConfirmPanel::Instance));
    ZuGameManager::Instance->BackNavigation();
    ASSERT_TRUE(game->RunSeconds(0.5));
    EXPECT_TRUE(Panel().isShown());
    EXPECT_EQ(Panel().openedCharacterTab, Panel().faceTab);
    // Stops here on null, because the next two checks dereference the button.
    ASSERT_NE(Grid().selectedItemBtn, nullptr);
    EXPECT_EQ(Grid().selectedItemBtn->GetCharacterName(), face);
    EXPECT_FALSE(Grid().selectedItemBtn->lockObj->activeSelf());
}

TEST_F(CharacterPurchaseTest, ASecondYesDuringTheFadeTakesNothing) {
    // 500 leaves 300 after the first yes, enough for a second payment, so lack of coins cannot
    // hide a double charge.
    DM().AddCoin(500);
    ASSERT_TRUE(game->RunSeconds(0.1));
    Tap(face);
    ConfirmYes();
    // No time runs between the two presses, so the second arrives while the confirmation is still
    // fading out.
    ConfirmYes();
    ASSERT_TRUE(game->RunSeconds(0.5));
    // 500 less one price is 300; paying twice would leave 100.
    EXPECT_EQ(DM().GetCurrCoin(), 300);
    EXPECT_EQ(Panel().faceTab->purchasedItemCount, 1);
    EXPECT_EQ(std::count(analytics->calls.begin(), analytics->calls.end(), "Buy " + face), 1);
}

TEST_F(CharacterPurchaseTest, PoleShowsTiledInBothPanels) {
    // This must pay for the pole and still cover the flag later, since a confirmation opens only
    // when the skin is affordable.
    DM().AddCoin(400);
    OpenTab(ZuCharacterTextureType::Pole);
    const std::string pole = Grid().arrPoleName[1];
    Tap(pole);
    ASSERT_TRUE(ZuUICharacterBuyConfirmPanel::Instance->isShown());
    // Kept for the whole test: the second confirmation reuses the same content object, which is
    // how a leftover setting would show.
    const auto* content = ZuUICharacterBuyConfirmPanel::Instance->contentContainer;
    // The expected height comes from the button's own sprite, so the check follows the image if it
    // changes.
    const float height = static_cast<float>(Button(pole)->GetSprite()->height);
    EXPECT_EQ(content->characterIconImg->drawMode, engine::ImageDrawMode::Tiled);
    EXPECT_EQ(content->characterIconImgRectTrans->sizeDelta, glm::vec2(40.0f, height));
    ConfirmYes();
    ASSERT_TRUE(game->RunSeconds(0.5));
    EXPECT_EQ(DM().GetLastSelectedPole(), pole);
    EXPECT_EQ(ArcTexture(), Grid().FindCharacterTextureData(pole)->sprite.path);
    // One pole counts as owned before this purchase, so the total is 2, not 1 as for faces.
    EXPECT_EQ(Panel().poleTab->purchasedItemCount, 2);

    // Back on another kind, the icon is drawn simple at its default height again.
    ZuGameManager::Instance->BackNavigation();
    ASSERT_TRUE(game->RunSeconds(0.5));
    OpenTab(ZuCharacterTextureType::Flag);
    Tap(Grid().arrFlagCharacterName.front());
    ASSERT_TRUE(ZuUICharacterBuyConfirmPanel::Instance->isShown());
    // The pole left this icon tiled and 40 wide, so showing a flag has to set the draw mode, width
    // and height back.
    EXPECT_EQ(content->characterIconImg->drawMode, engine::ImageDrawMode::Simple);
    EXPECT_EQ(content->characterIconImgRectTrans->sizeDelta,
              glm::vec2(0.0f, content->characterIconDefaultHeight));
}

}  // namespace

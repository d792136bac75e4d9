// The navigation bar's coin counter, floating gain, rank and best score, and the home
// screen's music title, inside a running game.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "UIGame.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ZuDataManager.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUINaviBestScoreContainer.h"
#include "ui/ZuUINaviCoinAddContainer.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUINaviContainer.h"
#include "ui/ZuUINaviRankContainer.h"
#include "ui/ZuUINaviShopBtn.h"
#include "ui/ZuUIText.h"

namespace ui_test {
namespace {

// Drives the coin counter, rank, best score and music title of a running game through their own
// setters, lets time pass and reads back the texts, positions and alphas that result. The coin
// helpers go through the counter's one Instance, so they read the same object a test has just
// changed. SetCoinCount takes the new total first and the signed change second, and a running
// count starts from total minus change.
class NavigationBarTest : public UIGame {
  protected:
    ZuUINaviCoinContainer& Coins() { return *ZuUINaviCoinContainer::Instance; }
    std::string Total() { return Text(Coins().currCoinText); }
    std::string Gain() { return Text(Coins().addContainer->countText); }
    float IconX() { return Coins().currCoinIconRectTrans->anchoredPosition().x; }
    // Drops the grouping commas first, since atoi stops at the first character that can't be part
    // of a number: "1,234" would read as 1. An empty label gives 0.
    int TotalNumber() {
        std::string digits;
        for (char c : Total())
            if (c != ',')
                digits += c;
        return std::atoi(digits.c_str());
    }
};

TEST_F(NavigationBarTest, SmallChangeShowsAtOnceAndFloatsItsSize) {
    Coins().SetCoinCount(103, 3);
    // No time has run yet, so a change of 3 is written in full at once, while the changes of 10,
    // 40 and -100 in the tests below take a second to count.
    EXPECT_EQ(Total(), "103");
    EXPECT_EQ(Gain(), "+3");
    EXPECT_FLOAT_EQ(IconX(), -(3 * 42.0f + 20.0f));
    game->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(Coins().addContainer->canvasGroup->alpha, 1.0f);
    game->RunSeconds(3.5);
    EXPECT_FLOAT_EQ(Coins().addContainer->canvasGroup->alpha, 0.0f) << "gone after about 3.3 s";
}

TEST_F(NavigationBarTest, ANewChangeKeepsTheGainShownAnotherThreeSeconds) {
    // Coins picked up two seconds apart: the gain stays up for 3 s after the last one and
    // then fades, without fading out after the first in between.
    Coins().SetCoinCount(101, 1);
    game->RunSeconds(2.0);
    Coins().SetCoinCount(102, 1);
    // The checks run from about 2.1 to 4.9 s, the last one 2.9 s after the second change. A gain
    // timed from the first change alone would start to fade at 3 s and fail here.
    for (double t = 2.0; t < 4.85; t += 0.1) {
        game->RunSeconds(0.1);
        ASSERT_FLOAT_EQ(Coins().addContainer->canvasGroup->alpha, 1.0f) << "at " << t + 0.1 << " s";
    }
    // Now 5.5 s in, 3.5 s after the last change: past both the 3 s hold and the short fade.
    game->RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Coins().addContainer->canvasGroup->alpha, 0.0f);
}

TEST_F(NavigationBarTest, PaymentCountsDownOverOneSecond) {
    // The count starts at 150 - (-100) = 250. At a steady pace it is near 245 after 0.05 s, at 200
    // after 0.5 s and done after 1 s, so the tolerances must cover the distance moved by each
    // sample.
    Coins().SetCoinCount(150, -100);
    EXPECT_EQ(Gain(), "-100");
    game->RunSeconds(0.05);
    EXPECT_NEAR(TotalNumber(), 250, 5);
    game->RunSeconds(0.45);
    EXPECT_NEAR(TotalNumber(), 200, 6);
    game->RunSeconds(0.55);
    EXPECT_EQ(Total(), "150");
}

TEST_F(NavigationBarTest, NewCountStartsAtCurrMinusAddAndReplacesTheRunningOne) {
    Coins().SetCoinCount(50, 40);
    game->RunSeconds(0.3);
    // This count started at 50 - 40 = 10 and must still be short of its end, or the next call
    // would have no running count to replace.
    EXPECT_LT(TotalNumber(), 50);
    Coins().SetCoinCount(60, 10);
    game->RunSeconds(0.05);
    // The new start is 60 - 10 = 50, whatever number the label had reached. If the first count
    // were still running, it would write its own lower numbers into the same label.
    EXPECT_NEAR(TotalNumber(), 50, 1);
    game->RunSeconds(0.45);
    EXPECT_NEAR(TotalNumber(), 55, 1);
    game->RunSeconds(0.55);
    EXPECT_EQ(Total(), "60");
    EXPECT_EQ(Gain(), "+10");
}

TEST_F(NavigationBarTest, GroupedTotalPlacesTheIconByCharacters) {
    Coins().SetCoinCount(1234, 1);
    EXPECT_EQ(Total(), "1,234");
    // The comma takes up a character's width like a digit: 5 * 42 + 20 = 230.
    EXPECT_FLOAT_EQ(IconX(), -230.0f);
    Coins().SetCoinCount(1234, 0);
    EXPECT_EQ(Gain(), "+1") << "a zero change is ignored";
}

TEST_F(NavigationBarTest, LackFlashesTheTotalAndShakesTheShopButtonThenSettles) {
    Coins().FocusAniCurrentCoinLack();
    // This moment falls inside the flash, while the text is enlarged. The 2 s after it let both
    // the flash and the shake finish.
    game->RunSeconds(0.15);
    EXPECT_GT(Coins().currCoinText->transform().localScale().x, 1.0f);
    game->RunSeconds(2.0);
    EXPECT_FLOAT_EQ(Coins().currCoinText->transform().localScale().x, 1.0f);
    EXPECT_NEAR(Coins().shopBtn->transform().localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(NavigationBarTest, RankShowsChangeArrowAndTheLimitOfTheChange) {
    ZuUINaviRankContainer& rank = *ZuUINaviContainer::Instance->rankContainer;
    // Each row starts from the rank the row before it set, so their order matters: 530 to 512 is a
    // climb of 18, and 512 to 2000 a fall of 1,488, shown as 999+. A lower number is the better
    // rank. Clearing with -1 counts as 999,999, which makes the step from there to 3 a climb.
    const struct {
        const char* name;
        int newRank;
        const char* label;
        bool arrow;
        const char* change;
        float arrowY;
    } kSteps[] = {
        {"first rank after unranked: a climb", 530, "530", true, "999+", 1.0f},
        {"better", 512, "512", true, "18", 1.0f},
        {"worse by more than 999", 2000, "2,000", true, "999+", -1.0f},
        {"cleared", -1, "999,999", true, "999+", -1.0f},
        {"ranked again", 3, "3", true, "999+", 1.0f},
        {"better by less than 1000 from near the top", 1, "1", true, "2", 1.0f},
    };
    // The rank set at creation (unranked here) is only shown, with no change.
    EXPECT_EQ(Text(rank.currRankText->label()), "999,999");
    EXPECT_FALSE(rank.addRankArrow->enabled());
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.name);
        rank.SetRank(s.newRank);
        EXPECT_EQ(Text(rank.currRankText->label()), s.label);
        EXPECT_EQ(rank.addRankArrow->enabled(), s.arrow);
        EXPECT_EQ(rank.addRankText->enabled(), s.arrow);
        if (!s.arrow)
            continue;
        EXPECT_EQ(Text(rank.addRankText), s.change);
        // A y scale of -1 turns the same arrow upside down for a fall.
        EXPECT_EQ(rank.addRankArrow->transform().localScale().y, s.arrowY);
        // The change reads white like the rank; the arrow keeps the flash's hue, opaque and
        // lighter, and stays clearly green or red.
        const glm::vec4 arrow = rank.addRankArrow->color;
        EXPECT_EQ(rank.addRankText->color, rank.rankDefaultColor);
        EXPECT_FLOAT_EQ(arrow.a, 1.0f);
        // The gap of 0.4 between the two channels fails an arrow lightened so far that it is
        // nearly white.
        if (s.arrowY > 0)
            EXPECT_GT(arrow.g, arrow.r + 0.4f) << "a climb's arrow is green";
        else
            EXPECT_GT(arrow.r, arrow.g + 0.4f) << "a fall's arrow is red";
    }
}

TEST_F(NavigationBarTest, BestScoreIsTheLargerOfSavedAndLeaderboard) {
    ZuDataManager& data = *ZuDataManager::Instance;
    data.SetBestScore(300);
    data.leaderboardLocalUserDataAllTime.score = 450;
    ZuUINaviBestScoreContainer& best = *ZuUINaviContainer::Instance->bestScoreContainer;
    best.UpdateScore(false);
    EXPECT_EQ(Text(best.scoreText->label()), "450");
    // Raised after the first UpdateScore, so the label passes only if the next call compares the
    // two scores afresh.
    data.leaderboardLocalUserDataAllTime.score = 1200;
    best.UpdateScore(false);
    EXPECT_EQ(Text(best.scoreText->label()), "1,200");
}

TEST_F(NavigationBarTest, MusicTitleIconFollowsTheLabelUpToTheTitleAreaEdge) {
    ZuUIHomePanel& home = *ZuUIHomePanel::Instance;
    const float width = home.bgmTitleRectTrans->sizeDelta.x;
    home.SetBGMTitle("Hop");
    const std::string shortLabel = Text(home.bgmTitleText);
    // The suffix already says "by": the setting holds the musician's name alone.
    EXPECT_EQ(shortLabel, "[Hop] by Quillbop Sound Lab");
    // The label has 27 characters: 27 * 12.3 + 10 puts the icon at about -342.1. This holds only
    // while the title area is at least 332.1 wide.
    EXPECT_FLOAT_EQ(home.bgmIconRectTrans->anchoredPosition().x,
                    -(static_cast<float>(shortLabel.size()) * 12.3f + 10.0f));
    home.SetBGMTitle(std::string(120, 'x'));
    // The 120 letters alone would need 1476, so the text's share is capped at the area's width and
    // the gap of 10 is still added.
    EXPECT_FLOAT_EQ(home.bgmIconRectTrans->anchoredPosition().x, -width - 10.0f);
    EXPECT_FALSE(game->Events("text").empty());
}

}  // namespace
}  // namespace ui_test

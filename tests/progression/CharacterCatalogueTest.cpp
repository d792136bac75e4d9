// The catalogue as the panel builds it: the grid's size from the screen, the kinds in order,
// the defaults owned and worn, and the pool of buttons.
#include <algorithm>

#include "CharacterGame.h"
#include "engine/ui/GridLayout.h"

namespace {

struct GridCase {
    const char* name;
    int width, height;
    float gridWidth;
    int columns;
    float spacing;
    float cellSize;
};

const GridCase kGridCases[] = {
    {"TallPhone1080x1920", 1080, 1920, 972.0f, 3, 32.4f, 302.4f},
    {"Tablet3x4", 1536, 2048, 1296.0f, 4, 32.4f, 299.7f},
    // Exactly 2:3 is no longer below the limit: four columns.
    {"TwoThirdsGetsFourColumns", 1280, 1920, 1152.0f, 4, 28.8f, 266.4f},
    {"VeryTallPhone", 1080, 2400, 777.6f, 3, 25.92f, 241.92f},
};

class CharacterGridTest : public CharacterGame, public ::testing::WithParamInterface<GridCase> {};

TEST_P(CharacterGridTest, GridFollowsScreenSize) {
    const GridCase& c = GetParam();
    const auto m = ZuUICharacterScrollView::ComputeGridMetrics(c.width, c.height);
    EXPECT_NEAR(m.width, c.gridWidth, 1e-3);
    EXPECT_EQ(m.columns, c.columns);
    EXPECT_NEAR(m.spacing, c.spacing, 1e-3);
    EXPECT_NEAR(m.cellSize, c.cellSize, 1e-3);

    // The panel lays its grid out by the device's screen at start-up.
    StartGame(c.width, c.height);
    const engine::GridLayout* grid = Grid().gridLayout;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columns, c.columns);
    EXPECT_NEAR(grid->spacing.x, c.spacing, 1e-3);
    EXPECT_NEAR(grid->spacing.y, c.spacing, 1e-3);
    EXPECT_NEAR(grid->cellSize.x, c.cellSize, 1e-3);
    EXPECT_NEAR(grid->cellSize.y, c.cellSize, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, CharacterGridTest, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CharacterCatalogueTest : public CharacterGame {};

TEST_F(CharacterCatalogueTest, KindsLoadInOrderWithDefaultsOwnedAndWorn) {
    StartGame();
    const struct {
        ZuCharacterTextureType type;
        const char* folder;
        const std::vector<std::string>* names;
        const char* tabCount;
    } kinds[] = {
        {ZuCharacterTextureType::Pattern, "Pattern", &Grid().arrPatternCharacterName, "1 / "},
        {ZuCharacterTextureType::Face, "Face", &Grid().arrFaceCharacterName, "0 / "},
        {ZuCharacterTextureType::Flag, "Flag", &Grid().arrFlagCharacterName, "0 / "},
        {ZuCharacterTextureType::Pole, "Pole", &Grid().arrPoleName, "1 / "},
    };
    size_t total = 0, largest = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.folder);
        ASSERT_GE(k.names->size(), 12u);
        total += k.names->size();
        largest = std::max(largest, k.names->size());
        for (const std::string& name : *k.names) {
            ASSERT_EQ(name.rfind(k.folder, 0), 0u) << name;
            const ZuCharacterTextureData* d = Grid().FindCharacterTextureData(name);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->characterTextureType, k.type);
            EXPECT_EQ(d->sprite.path, std::string("Textures/Character/") + k.folder + "/" +
                                          name.substr(std::string(k.folder).size()));
            EXPECT_GT(d->sprite.height, 0);
        }
        EXPECT_EQ(Tab(k.type)->itemCountText->text(), k.tabCount + std::to_string(k.names->size()));
    }
    EXPECT_EQ(Grid().dicCharacterTextureData.size(), total);
    EXPECT_EQ(Grid().arrItemBtn.size(), largest);
    // The defaults come first and are owned from the start.
    EXPECT_EQ(Grid().arrPatternCharacterName.front(), ZuDataManager::strCharacterNameDefault);
    EXPECT_EQ(Grid().arrPoleName.front(), ZuDataManager::strPoleNameDefault);
    EXPECT_TRUE(Grid().FindCharacterTextureData("PatternDefault")->isPurchased);
    EXPECT_TRUE(Grid().FindCharacterTextureData("Pole00")->isPurchased);
    EXPECT_FALSE(Grid().FindCharacterTextureData(Grid().arrFaceCharacterName.front())->isPurchased);
    // A fresh player wears them: the pattern tab is selected and opened.
    EXPECT_EQ(Panel().selectedCharacterTab, Panel().patternTab);
    EXPECT_EQ(Panel().openedCharacterTab, Panel().patternTab);
    ASSERT_NE(Grid().GetSelectedCharacterTexture2D(), nullptr);
    EXPECT_EQ(Grid().GetSelectedCharacterTexture2D()->path, "Textures/Character/Pattern/Default");
    EXPECT_EQ(Grid().GetSelectedPoleTexture2D()->path, "Textures/Character/Pole/00");
}

TEST_F(CharacterCatalogueTest, ShowingAKindFillsThePoolAndMarksTheWornItem) {
    StartGame();
    OpenPanel();
    EXPECT_TRUE(Panel().isShown());
    ASSERT_NE(Grid().selectedItemBtn, nullptr);
    EXPECT_EQ(Grid().selectedItemBtn->GetCharacterName(), "PatternDefault");
    EXPECT_TRUE(Grid().selectedItemBtn->selectIcon->activeSelf());
    EXPECT_FALSE(Grid().selectedItemBtn->lockObj->activeSelf());
    // A skin not owned shows its lock with the price.
    ZuUICharacterItemBtn* locked = Button(Grid().arrPatternCharacterName[1]);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->lockObj->activeSelf());
    EXPECT_EQ(locked->priceText->text(), "200 x");
    EXPECT_EQ(locked->img->drawMode, engine::ImageDrawMode::Simple);

    // Poles are strips: tiled, as high as their image.
    OpenTab(ZuCharacterTextureType::Pole);
    ZuUICharacterItemBtn* pole = Button("Pole00");
    ASSERT_NE(pole, nullptr);
    EXPECT_EQ(pole->img->drawMode, engine::ImageDrawMode::Tiled);
    EXPECT_EQ(pole->imgRectTrans->sizeDelta.y, static_cast<float>(pole->GetSprite()->height));
    EXPECT_EQ(pole->imgRectTrans->anchorMin.y, 0.5f);
    EXPECT_EQ(Grid().selectedItemBtn, pole);
    // Buttons beyond the folder's images stay hidden.
    size_t active = 0;
    for (ZuUICharacterItemBtn* b : Grid().arrItemBtn)
        active += b->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(active, Grid().arrPoleName.size());
}

TEST_F(CharacterCatalogueTest, TappingTheOpenedTabAgainDoesNothing) {
    StartGame();
    OpenPanel();
    const size_t clicks = game->Events("click").size();
    EXPECT_FALSE(Panel().SetOpenedCharacterTab(Panel().patternTab));
    Panel().patternTab->OnClick();
    ASSERT_TRUE(game->RunSeconds(0.1));
    EXPECT_EQ(game->Events("click").size(), clicks);
    // Another tab opens, rises, and lowers the one before.
    Panel().flagTab->OnClick();
    ASSERT_TRUE(game->RunSeconds(0.8));
    EXPECT_EQ(Panel().openedCharacterTab, Panel().flagTab);
    EXPECT_EQ(game->Events("click").size(), clicks + 1);
    EXPECT_NEAR(Panel().flagTab->transform().localPosition().y, Panel().flagTab->vec3SelectedPos.y,
                1e-4);
    EXPECT_NEAR(Panel().patternTab->transform().localPosition().y,
                Panel().patternTab->vec3UnselectedPos.y, 1e-4);
    EXPECT_NEAR(Panel().flagTab->vec3SelectedPos.y - Panel().flagTab->vec3UnselectedPos.y, 57.6f,
                1e-4);
}

TEST_F(CharacterCatalogueTest, PriceIsTheSameForEveryKindAndWarnsOutsideThem) {
    StartGame();
    for (ZuCharacterTextureType t : {ZuCharacterTextureType::Face, ZuCharacterTextureType::Flag,
                                     ZuCharacterTextureType::Pattern, ZuCharacterTextureType::Pole})
        EXPECT_EQ(Panel().GetCharacterPrice(t), 200);
    EXPECT_EQ(Panel().GetCharacterPrice(ZuCharacterTextureType::End), 200);
    const auto logs = TraceValues("log", "msg");
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& m) {
        return m.find("ZUKLAR") != std::string::npos &&
               m.find("GetCharacterPrice() characterType 'End' is not defined") !=
                   std::string::npos;
    }));
}

}  // namespace

// The catalogue as the panel builds it: the grid's size from the screen (and again when the
// screen changes size), the kinds in order, the defaults owned and worn, and the pool of
// buttons.
#include <algorithm>

#include "CharacterGame.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"

namespace {

// A screen in pixels and the grid expected for it in canvas units. The columns and the gaps
// between them fill the width exactly: for TallPhone, 3 x 302.4 + 2 x 32.4 = 972.
struct GridCase {
    const char* name;
    int width, height;
    // Matches nine tenths of the screen's width once its height is scaled to 1920: 1536 x 2048
    // becomes 1440 wide and gives 1296.
    float gridWidth;
    int columns;
    // Comes to the grid's width divided by ten times the columns: 1296 / 40 = 32.4, and 777.6 / 30
    // = 25.92.
    float spacing;
    float cellSize;
};

const GridCase kGridCases[] = {
    {"TallPhone1080x1920", 1080, 1920, 972.0f, 3, 32.4f, 302.4f},
    {"Tablet3x4", 1536, 2048, 1296.0f, 4, 32.4f, 299.7f},
    // Exactly 2:3 is no longer below the limit: four columns.
    {"TwoThirdsGetsFourColumns", 1280, 1920, 1152.0f, 4, 28.8f, 266.4f},
    {"VeryTallPhone", 1080, 2400, 777.6f, 3, 25.92f, 241.92f},
    // A landscape window: the grid fits the UI's portrait column, as on a 9:16 phone.
    {"LandscapeWindow16x9", 1920, 1080, 972.0f, 3, 32.4f, 302.4f},
};

class CharacterGridTest : public CharacterGame, public ::testing::WithParamInterface<GridCase> {};

// Checks the calculation by itself first, then that the running panel has applied it, so a failure
// tells which of the two is wrong.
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

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Screens, CharacterGridTest, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A window resized, a phone turned or a browser's page resized after start-up: the grid takes
// the new screen's shape before the next frame, its cells in the window side by side.
struct ResizeCase {
    const char* name;
    int fromWidth, fromHeight;
    int toWidth, toHeight;
    bool panelOpen;  // the panel is open while the size changes, else opened after it
};

const ResizeCase kResizeCases[] = {
    {"PortraitTurnedToLandscape", 1080, 1920, 1920, 1080, true},
    // The wide grid would run off both sides of a portrait screen, and scrolled to its end
    // past the end of the shorter list.
    {"LandscapeTurnedToPortrait", 1920, 1080, 1080, 1920, true},
    {"TallerWindow", 1080, 1920, 1080, 2400, true},
    {"TabletShapeToPhoneShape", 1536, 2048, 1080, 1920, true},
    {"LandscapeToPortraitWhileClosed", 1920, 1080, 1080, 1920, false},
};

class CharacterGridResizeTest : public CharacterGame,
                                public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(CharacterGridResizeTest, TheGridFitsTheNewScreen) {
    const ResizeCase& c = GetParam();
    StartGame(c.fromWidth, c.fromHeight);
    OpenPanel();
    engine::ScrollRect* scroll = Grid().gameObject().GetComponentInChildren<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The scrolled content is the object that carries the grid layout. Placing it at the largest
    // offset means a shorter list after the resize would leave it beyond its end unless the offset
    // is brought back.
    engine::RectTransform* content =
        Grid().gridLayout->gameObject().GetComponent<engine::RectTransform>();
    // Scrolled to the end of the list.
    content->SetAnchoredPosition({content->anchoredPosition().x, scroll->maxOffset()});
    if (!c.panelOpen) {
        // Leaves the panel and gives it time to close, so that the new size arrives while it is
        // not showing.
        ZuGameManager::Instance->BackNavigation();
        ASSERT_TRUE(game->RunSeconds(0.5));
    }

    // Changing the device's size fields is the whole resize. An open panel has to notice it in the
    // next frames, while a closed one has to be right as soon as it opens.
    engine::DeviceInfo& device = game->engine().device();
    device.screenWidth = c.toWidth;
    device.screenHeight = c.toHeight;
    if (c.panelOpen)
        ASSERT_TRUE(game->RunSeconds(0.1));
    else
        OpenPanel();

    // The expected values come from the calculation the grid tests cover, so this test is about
    // applying them to a grid that already exists.
    const auto want = ZuUICharacterScrollView::ComputeGridMetrics(c.toWidth, c.toHeight);
    const engine::GridLayout& grid = *Grid().gridLayout;
    EXPECT_EQ(grid.columns, want.columns);
    EXPECT_NEAR(grid.cellSize.x, want.cellSize, 1e-3);
    EXPECT_NEAR(grid.spacing.x, want.spacing, 1e-3);
    EXPECT_LE(scroll->offset(), scroll->maxOffset() + 0.5f);

    const float canvasWidth = engine::Canvas::Fit(c.toWidth, c.toHeight).size.x;
    // Taken after the resize, because the scroll area itself changes with the screen.
    const engine::UIRect window = engine::RectTransform::CanvasRect(scroll->gameObject());
    std::vector<engine::UIRect> cells;
    for (ZuUICharacterItemBtn* b : Grid().arrItemBtn) {
        // Pooled buttons not in use are hidden, so their positions say nothing about the layout.
        if (!b->gameObject().activeSelf())
            continue;
        const engine::UIRect r = engine::RectTransform::CanvasRect(b->gameObject());
        EXPECT_NEAR(r.size().x, want.cellSize, 0.5f) << b->GetCharacterName();
        EXPECT_NEAR(r.size().y, want.cellSize, 0.5f) << b->GetCharacterName();
        // Checked sideways only, since rows above or below the window are normal in a list that
        // scrolls. The canvas edges are checked too, because the window could itself reach past
        // the screen.
        EXPECT_TRUE(r.min.x >= window.min.x - 0.5f && r.max.x <= window.max.x + 0.5f &&
                    r.min.x >= -0.5f && r.max.x <= canvasWidth + 0.5f)
            << b->GetCharacterName() << " [" << r.min.x << ".." << r.max.x << "] of "
            << canvasWidth;
        cells.push_back(r);
    }
    // At least one full row must be visible; with no cells the overlap check below would pass
    // without testing anything.
    ASSERT_GE(cells.size(), static_cast<size_t>(want.columns));
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j) {
            // The corners of the area two cells would share. Neighbours 32.4 apart give hi.x -
            // lo.x = -32.4, so there is none; an overlap needs more than half a unit in both
            // directions.
            const glm::vec2 lo = glm::max(cells[i].min, cells[j].min);
            const glm::vec2 hi = glm::min(cells[i].max, cells[j].max);
            EXPECT_FALSE(hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f)
                << "cells " << i << " and " << j << " overlap";
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, CharacterGridResizeTest, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CharacterCatalogueTest : public CharacterGame {};

TEST_F(CharacterCatalogueTest, KindsLoadInOrderWithDefaultsOwnedAndWorn) {
    StartGame();
    const struct {
        ZuCharacterTextureType type;
        const char* folder;
        // Points at the grid's own list for the kind, in the order it was loaded.
        const std::vector<std::string>* names;
        // The owned part of the tab's text; the number of names is added at the check. Pattern and
        // Pole start with 1 for their default item.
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
            // A name is its folder followed by the image's file name, so cutting the folder off
            // gives the path: "PatternDefault" leads to Textures/Character/Pattern/Default.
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
    // Data is stored by name, so equal totals mean that no name occurs twice, not even in two
    // different kinds.
    EXPECT_EQ(Grid().dicCharacterTextureData.size(), total);
    // One set of buttons serves all four kinds, so it has to be as large as the longest list and
    // no larger.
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
    // The height comes from the image, while the anchor at 0.5 ties the strip to the middle of its
    // button.
    EXPECT_EQ(pole->imgRectTrans->sizeDelta.y, static_cast<float>(pole->GetSprite()->height));
    EXPECT_EQ(pole->imgRectTrans->anchorMin.y, 0.5f);
    // Changing tabs moves the selection to the pole being worn; the pattern's button may now be
    // showing another item.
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
    // A baseline, since opening the panel may already have recorded clicks.
    const size_t clicks = game->Events("click").size();
    // False means nothing changed. The tab's own handler is tried as well, because that is the way
    // a real tap arrives.
    EXPECT_FALSE(Panel().SetOpenedCharacterTab(Panel().patternTab));
    Panel().patternTab->OnClick();
    ASSERT_TRUE(game->RunSeconds(0.1));
    EXPECT_EQ(game->Events("click").size(), clicks);
    // Another tab opens, rises, and lowers the one before.
    Panel().flagTab->OnClick();
    // Long enough for both tabs to finish moving, so that their resting positions can be compared.
    ASSERT_TRUE(game->RunSeconds(0.8));
    EXPECT_EQ(Panel().openedCharacterTab, Panel().flagTab);
    EXPECT_EQ(game->Events("click").size(), clicks + 1);
    EXPECT_NEAR(Panel().flagTab->transform().localPosition().y, Panel().flagTab->vec3SelectedPos.y,
                1e-4);
    EXPECT_NEAR(Panel().patternTab->transform().localPosition().y,
                Panel().patternTab->vec3UnselectedPos.y, 1e-4);
    // The distance between a lowered and a raised tab, in the parent's units.
    EXPECT_NEAR(Panel().flagTab->vec3SelectedPos.y - Panel().flagTab->vec3UnselectedPos.y, 57.6f,
                1e-4);
}

TEST_F(CharacterCatalogueTest, PriceIsTheSameForEveryKindAndWarnsOutsideThem) {
    StartGame();
    for (ZuCharacterTextureType t : {ZuCharacterTextureType::Face, ZuCharacterTextureType::Flag,
                                     ZuCharacterTextureType::Pattern, ZuCharacterTextureType::Pole})
        EXPECT_EQ(Panel().GetCharacterPrice(t), 200);
    // End is outside the four kinds but still gets the usual price, so the caller has a usable
    // number and the mistake shows in the log alone.
    EXPECT_EQ(Panel().GetCharacterPrice(ZuCharacterTextureType::End), 200);
    const auto logs = TraceValues("log", "msg");
    // Both pieces must be in the same message, so two unrelated log entries cannot satisfy the
    // check together.
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& m) {
        return m.find("ZUKLAR") != std::string::npos &&
               m.find("GetCharacterPrice() characterType 'End' is not defined") !=
                   std::string::npos;
    }));
}

}  // namespace

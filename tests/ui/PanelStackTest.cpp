// The panel stack through sub-screens and back, the settings screen's pause, and the drag
// threshold.
#include <gtest/gtest.h>

#include "UIGame.h"
#include "engine/ui/EventSystem.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUINaviShopBtn.h"
#include "ui/ZuUISettingsBtn.h"
#include "ui/ZuUISettingsPanel.h"
#include "ui/ZuUIShopPanel.h"
#include "world/player/ZuUIPlayPauseContainer.h"

namespace ui_test {
namespace {

using Names = std::vector<std::string>;

// Opens and leaves screens through the buttons' OnClick and the game manager's BackNavigation,
// lets the fades run and compares the stack of panel names, listed from the bottom up. Opening a
// sub-screen hides the panel beneath but keeps it on the stack, which is where going back finds
// the panel to show again. One test sends scripted taps instead, and the drag threshold test
// builds a bare engine with no game.
class PanelStackTest : public UIGame {};

TEST_F(PanelStackTest, SubScreensStackAndBackNavigationUnwindsThem) {
    ASSERT_EQ(Stack(), (Names{"Home Panel"}));
    Get<ZuUISettingsBtn>().OnClick();
    game->RunSeconds(0.5);
    EXPECT_EQ(Stack(), (Names{"Home Panel", "Settings Panel"}));
    EXPECT_FALSE(ZuUIHomePanel::Instance->isShown());

    Get<ZuUINaviShopBtn>().OnClick();
    game->RunSeconds(0.5);
    EXPECT_EQ(Stack(), (Names{"Home Panel", "Settings Panel", "Shop Panel"}));
    EXPECT_FALSE(ZuUISettingsPanel::Instance->isShown());

    // Showing a stacked panel again keeps its place.
    ZuUIHomePanel::Instance->Show();
    EXPECT_EQ(Stack(), (Names{"Home Panel", "Settings Panel", "Shop Panel"}));
    // Hides the home panel again without taking it off the stack, so going back below still ends
    // at it.
    ZuUIHomePanel::Instance->Hide(false);

    ASSERT_TRUE(ZuGameManager::Instance->BackNavigation());
    game->RunSeconds(0.5);
    EXPECT_EQ(Stack(), (Names{"Home Panel", "Settings Panel"}));
    EXPECT_TRUE(ZuUISettingsPanel::Instance->isShown());
    // Once its fade is over, a hidden panel's object is switched off altogether.
    EXPECT_FALSE(ZuUIShopPanel::Instance->gameObject().activeSelf());

    ASSERT_TRUE(ZuGameManager::Instance->BackNavigation());
    game->RunSeconds(0.5);
    EXPECT_EQ(Stack(), (Names{"Home Panel"}));
    EXPECT_TRUE(ZuUIHomePanel::Instance->isShown());

    // Every panel change is traced with the stack after it.
    const auto panels = game->Events("panel");
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // traced.
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.back()["name"], "Home Panel");
    EXPECT_EQ(panels.back()["action"], "show");
    EXPECT_EQ(panels.back()["stack"], nlohmann::json::array({"Home Panel"}));
}

TEST_F(PanelStackTest, SecondTapOnAnOpenSubScreenIsRefused) {
    Get<ZuUISettingsBtn>().OnClick();
    // No time runs between these four clicks, so the refusal must already hold while the panel is
    // still opening.
    Get<ZuUISettingsBtn>().OnClick();
    Get<ZuUINaviShopBtn>().OnClick();
    Get<ZuUINaviShopBtn>().OnClick();
    EXPECT_EQ(ClickKinds(), (Names{"normal", "warning", "normal", "warning"}));
    EXPECT_EQ(Stack(), (Names{"Home Panel", "Settings Panel", "Shop Panel"}));
}

TEST_F(PanelStackTest, BackWithOnlyOnePanelHidesItAndShowsNothing) {
    ZuUIContainer& ui = *ZuUIContainer::Instance;
    ui.HideLastShownScenePanel(true);
    // With the stack empty there is nothing to bring back: the call must leave it empty and not
    // show the home panel again.
    ui.ShowLastShownScenePanel();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(ui.GetLastShownScenePanel(), nullptr);
    game->RunSeconds(0.5);
    EXPECT_FALSE(ZuUIHomePanel::Instance->gameObject().activeSelf());
}

TEST_F(PanelStackTest, SettingsPausePlayWithoutTheOverlayUntilItsFadeOutEnds) {
    ZuGameManager::Instance->StartHomeEndState();
    ASSERT_TRUE(game->RunUntil(ZuGameState::Play));
    game->RunSeconds(3.0);
    engine::GameTime& t = E().time();

    Get<ZuUISettingsBtn>().OnClick();
    // Time stops within the click itself, before another frame runs. That is why the time read
    // next can be compared exactly with the one a second later.
    EXPECT_EQ(t.timeScale, 0.0);
    const double frozenAt = t.time;
    game->RunSeconds(1.0);
    EXPECT_EQ(t.time, frozenAt) << "the cube and the pillars stand still";
    EXPECT_FALSE(ZuUIPlayPauseContainer::Instance->isShown());
    EXPECT_EQ(Stack(), (Names{"Play Panel", "Settings Panel"}));

    ZuGameManager::Instance->BackNavigation();
    game->RunSeconds(0.1);
    // The fade-out moves on while the time scale is 0, so it can't depend on game time; if it did,
    // it would never end and play would stay paused.
    EXPECT_EQ(t.timeScale, 0.0) << "paused until the fade-out has ended";
    game->RunSeconds(0.4);
    EXPECT_EQ(t.timeScale, 1.0);
    EXPECT_GT(t.time, frozenAt);
    EXPECT_FALSE(ZuUIPlayPauseContainer::Instance->isShown());
    EXPECT_EQ(Stack(), (Names{"Play Panel"}));
    EXPECT_EQ(ZuGameManager::Instance->currGameState, ZuGameState::Play);
}

TEST_F(PanelStackTest, TappedSettingsButtonOpensSettingsThroughTheEventSystem) {
    // The back button shares the settings button's place; while shrunk away it must not
    // take the tap.
    game.reset();
    GameHarness::Options o;
    // Each script line gives a time in seconds, a command and its target. A target is either a
    // component type after @ or the tail of an object's path; the trace reports the full path of
    // what was hit.
    o.script = "2.0 tap @ZuUISettingsBtn\n3.0 tap Settings Panel/Sound Btn\n4.0 back\n";
    Start(o);
    game->RunSeconds(4.0);
    Names taps;
    for (const auto& ev : game->Events("tap"))
        taps.push_back(std::string(ev["path"]) + (ev["accepted"] ? " accepted" : " refused"));
    EXPECT_EQ(taps, (Names{"UI Container/Navigation Bar/Settings Btn accepted",
                           "UI Container/Settings Panel/Sound Btn accepted"}));
    Names shows;
    for (const auto& ev : game->Events("panel"))
        shows.push_back(std::string(ev["name"]) + " " + std::string(ev["action"]));
    // The order matters: the panel being left hides before the next one shows, both on the way in
    // and on the way back.
    EXPECT_EQ(shows, (Names{"Home Panel show", "Home Panel hide", "Settings Panel show",
                            "Settings Panel hide", "Home Panel show"}));
    // Two clicks for the two taps: the scripted back makes no click of its own.
    EXPECT_EQ(ClickKinds(), (Names{"normal", "normal"}));
}

TEST(DragThresholdTest, IsTwoMillimetresInWholePixels) {
    const struct {
        const char* name;
        float dpi;
        int pixels;
    } kCases[] = {{"320 dpi", 320.0f, 25}, {"440 dpi", 440.0f, 34}, {"160 dpi", 160.0f, 12}};
    // Two millimetres are dpi * 2 / 25.4 pixels, with the fraction dropped: 440 dpi gives 34.6 and
    // so 34, and 160 dpi gives 12.6 and so 12. Rounding to nearest would fail both.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        // The density has to be set before the components are added: no frame runs afterwards, so
        // the threshold is fixed while they are being set up.
        e.device().dpi = c.dpi;
        engine::GameObject& root = e.CreateObject("UI Container");
        root.AddComponent<engine::EventSystem>();
        root.AddComponent<ZuUIContainer>().Create();
        ASSERT_NE(engine::EventSystem::Current(e), nullptr);
        EXPECT_EQ(engine::EventSystem::Current(e)->dragThreshold, c.pixels);
    }
}

}  // namespace
}  // namespace ui_test

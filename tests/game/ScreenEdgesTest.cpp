// The pieces that belong to a screen's sides (the bars' buttons, the ad labels, the music
// credit, the outer character tabs) keep the distance from that side they have on a 9:16
// phone on every screen shape, and a finger finds them there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ZuGameManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "support/GameHarness.h"

namespace {

// Builds whole games at several screen sizes and holds them against a 1080 by 1920 phone. Insets
// runs a game until the listed pieces exist and measures each one's gap to its side, and the first
// test compares these gaps with the phone's. The second takes the back arrow's place from
// OpenSettings on the phone, presses the same place on another shape and looks for the settings
// panel's hide event. Positions are in canvas units, and the canvas size for each shape comes from
// Canvas::Fit.
struct Shape {
    const char* name;
    int width, height;
};

GameHarness::Options BuiltFor(const Shape& s) {
    return GameHarness::ForScreen(s.width, s.height);
}

// The last object whose path ends with `path`, shown or not.
engine::GameObject* Find(GameHarness& game, const std::string& path) {
    engine::GameObject* found = nullptr;
    game.engine().ForEachObject([&](engine::GameObject& g) {
        const std::string p = g.Path();
        // The length test must come before compare: for a shorter path the unsigned subtraction
        // would wrap and compare would throw.
        if (!g.isDestroyed() && p.size() >= path.size() &&
            p.compare(p.size() - path.size(), path.size(), path) == 0)
            found = &g;
    });
    return found;
}

enum class Side { Left, Right };

struct EdgePiece {
    const char* path;
    Side side;
};

// Insets returns one value for each row, in this order, and the comparison uses the same index for
// the value and the path.
const EdgePiece kEdgePieces[] = {
    {"Navigation Bar/Settings Btn", Side::Left},
    {"Navigation Bar/Back Btn", Side::Left},
    {"Navigation Bar/Coin Container/Shop Btn", Side::Right},
    {"Ad Banner/Sponsored", Side::Left},
    {"Ad Rewarded Video/Sponsored", Side::Left},
    {"Ad Rewarded Video/Ad Close Btn", Side::Right},
    {"Home Panel/BGM Title", Side::Right},
    {"Character Panel/Tab Pattern", Side::Left},
    {"Character Panel/Tab Pole", Side::Right},
};

// Each piece's distance from its side of the canvas, in the table's order.
std::vector<float> Insets(const Shape& shape) {
    GameHarness game(BuiltFor(shape));
    // Fatal assertions need a function returning void, so the helpers that return a value use
    // EXPECT and carry on after a failure.
    EXPECT_TRUE(game.RunUntil(ZuGameState::Home));
    EXPECT_TRUE(game.RunSeconds(1.0));
    // The video's screen is made when it is first shown.
    ZuADRewardVideoManager::Instance->ShowAd(true, ZuAdRewardType::ShopCoin);
    EXPECT_TRUE(game.RunSeconds(6.0));  // the banner has loaded
    const float width = engine::Canvas::Fit(shape.width, shape.height).size.x;
    std::vector<float> insets;
    for (const EdgePiece& p : kEdgePieces) {
        const engine::GameObject* o = Find(game, p.path);
        EXPECT_NE(o, nullptr) << p.path;
        if (!o) {
            // A filler keeps the later values in line with their rows; the failed check above
            // already fails the test.
            insets.push_back(-1.0f);
            continue;
        }
        const engine::UIRect r = engine::RectTransform::CanvasRect(*o);
        // A right-hand piece is measured from the far edge: ending at 1040 on a canvas 1080 wide,
        // or at 1400 on one 1440 wide, gives 40 both times.
        insets.push_back(p.side == Side::Left ? r.min.x : width - r.max.x);
    }
    return insets;
}

struct EdgeInsets : ::testing::TestWithParam<Shape> {};

TEST_P(EdgeInsets, SidePiecesKeepThePhonesInset) {
    const Shape& shape = GetParam();
    const std::vector<float> phone = Insets({"9:16", 1080, 1920});
    const std::vector<float> here = Insets(shape);
    // Fatal, because the loop indexes both lists by the phone's length.
    ASSERT_EQ(here.size(), phone.size());
    for (size_t i = 0; i < phone.size(); ++i)
        EXPECT_NEAR(here[i], phone[i], 0.5f)
            << kEdgePieces[i].path << " on " << shape.name << " (canvas "
            << engine::Canvas::Fit(shape.width, shape.height).size.x << " wide)";
}

// Opens the settings from home; the back arrow's centre as distances from the canvas's left
// and top sides.
glm::vec2 OpenSettings(GameHarness& game, const Shape& shape) {
    EXPECT_TRUE(game.RunUntil(ZuGameState::Home));
    EXPECT_TRUE(game.RunSeconds(1.0));
    engine::GameObject* settingsBtn = Find(game, "Navigation Bar/Settings Btn");
    EXPECT_NE(settingsBtn, nullptr);
    if (settingsBtn) {
        EXPECT_TRUE(game.TapCentre(*settingsBtn));
    }
    EXPECT_TRUE(game.RunSeconds(1.0));
    const engine::GameObject* back = Find(game, "Navigation Bar/Back Btn");
    EXPECT_TRUE(back && back->activeInHierarchy());
    if (!back)
        return {};
    const glm::vec2 c = engine::RectTransform::CanvasRect(*back).center();
    // Canvas y grows upwards, so the distance from the top is height minus y: a centre at 1830 on
    // a canvas 1920 high gives 90.
    return {c.x, engine::Canvas::Fit(shape.width, shape.height).size.y - c.y};
}

TEST_P(EdgeInsets, ATapAtTheBackArrowsPlaceOnAPhoneGoesBack) {
    const Shape& shape = GetParam();
    glm::vec2 place;
    {
        // Only the measured place leaves this block; the phone's game is destroyed before the next
        // one is built.
        const Shape phone{"9:16", 1080, 1920};
        GameHarness game(BuiltFor(phone));
        place = OpenSettings(game, phone);
    }
    GameHarness game(BuiltFor(shape));
    // The returned place is dropped on purpose: the tap must go where the phone has its arrow, not
    // where this shape drew it.
    OpenSettings(game, shape);
    engine::EventSystem* es = engine::EventSystem::Current(game.engine());
    ASSERT_NE(es, nullptr);
    engine::PointerEvent ev;
    ev.pointerId = 3;
    // Turns the distance from the top back into an upward y on this canvas: 90 becomes 2310 where
    // the height is 2400. The distance from the left carries over unchanged.
    ev.position = {place.x, engine::Canvas::Fit(shape.width, shape.height).size.y - place.y};
    ev.phase = engine::PointerPhase::Down;
    es->OnPointer(ev);
    // The release keeps the same pointer id and position as the press, so the pair is a tap and
    // not a drag.
    ev.phase = engine::PointerPhase::Up;
    es->OnPointer(ev);
    ASSERT_TRUE(game.RunSeconds(1.0));
    bool hidden = false;
    // One matching event anywhere in the record is enough, and the defaults let entries without a
    // name or action pass by.
    for (const nlohmann::json& e : game.Events("panel"))
        hidden =
            hidden || (e.value("name", "") == "Settings Panel" && e.value("action", "") == "hide");
    EXPECT_TRUE(hidden) << "the tap at (" << ev.position.x << ", " << ev.position.y
                        << ") did not close the settings";
}

// The names become part of the test names, which allow only letters, digits and underscores, hence
// "9x20" and not "9:20". The 9:16 phone is left out because it is the reference.
INSTANTIATE_TEST_SUITE_P(Shapes, EdgeInsets,
                         ::testing::Values(Shape{"Phone9x20", 1080, 2400},
                                           Shape{"Tablet3x4", 1440, 1920},
                                           Shape{"Tablet3x4Small", 768, 1024},
                                           Shape{"Window16x9", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

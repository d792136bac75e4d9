// A touch at a window pixel reaches what is drawn under it, at every screen shape: a backend
// maps the pixel to the canvas with the same fit the draw list uses, and a full-screen touch
// area takes touches wherever its backdrop is drawn, the room beside a landscape column too.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/PointerTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace {

using engine::GameObject;

struct Counter : engine::Component, engine::PointerTarget {
    int clicks = 0;
    void OnPointerClick(const engine::PointerEvent&) override { ++clicks; }
};

struct TouchCase {
    const char* name;
    int w, h;
    engine::ScreenInsets safe;
};

class CanvasTouch : public ::testing::TestWithParam<TouchCase> {
  protected:
    CanvasTouch() : canvas_(e_.CreateObject("Canvas")) {
        const TouchCase& c = GetParam();
        e_.device().screenWidth = c.w;
        e_.device().screenHeight = c.h;
        e_.device().safeInsets = c.safe;
        canvas_.AddComponent<engine::Canvas>();
        events_ = &canvas_.AddComponent<engine::EventSystem>();
        GameObject& backdrop = canvas_.CreateChild("Backdrop");
        backdrop.AddComponent<engine::RectTransform>().Configure({{"anchor", "stretch"}});
        backdrop.AddComponent<engine::Image>().color = glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
        backdropHits_ = &backdrop.AddComponent<Counter>();
        // A back button in the top left corner, as the navigation bar's.
        GameObject& back = backdrop.CreateChild("Back");
        auto& rt = back.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.0f, 1.0f};
        rt.sizeDelta = {200.0f, 200.0f};
        back.AddComponent<engine::Image>();
        backHits_ = &back.AddComponent<Counter>();
    }

    // A finger down and up at a pixel of the window (y down), as a backend delivers it.
    void TapPixel(glm::vec2 pixel) {
        const engine::DeviceInfo& d = e_.device();
        const engine::CanvasFit fit =
            engine::Canvas::Fit(d.screenWidth, d.screenHeight, d.safeInsets);
        engine::PointerEvent ev;
        ev.pointerId = 1;
        ev.position = fit.ToCanvas({pixel.x, static_cast<float>(d.screenHeight) - pixel.y});
        ev.phase = engine::PointerPhase::Down;
        events_->OnPointer(ev);
        ev.phase = engine::PointerPhase::Up;
        events_->OnPointer(ev);
    }

    engine::Engine e_;
    GameObject& canvas_;
    engine::EventSystem* events_ = nullptr;
    Counter* backdropHits_ = nullptr;
    Counter* backHits_ = nullptr;
};

TEST_P(CanvasTouch, ATapHitsWhatIsDrawnUnderIt) {
    const TouchCase& c = GetParam();
    engine::UiDrawList list;
    list.AddCanvas(canvas_, c.w, c.h, c.safe);
    ASSERT_EQ(list.quads().size(), 2u);
    const engine::UiQuad& backdrop = list.quads()[0];
    const engine::UiQuad& back = list.quads()[1];
    // The backdrop is drawn over the whole safe area, whatever the canvas's shape.
    EXPECT_NEAR(backdrop.min.x, c.safe.left, 0.5f);
    EXPECT_NEAR(backdrop.max.x, c.w - c.safe.right, 0.5f);
    // Drawn y runs up; a window's pixels run down.
    auto windowPoint = [&c](glm::vec2 drawn) {
        return glm::vec2(drawn.x, static_cast<float>(c.h) - drawn.y);
    };

    TapPixel(windowPoint((back.min + back.max) * 0.5f));
    EXPECT_EQ(backHits_->clicks, 1) << "the button's middle";
    EXPECT_EQ(backdropHits_->clicks, 0);
    TapPixel(windowPoint({back.max.x + 4.0f, (back.min.y + back.max.y) * 0.5f}));
    EXPECT_EQ(backHits_->clicks, 1) << "just right of the button";
    EXPECT_EQ(backdropHits_->clicks, 1);
    // The safe area's left and right ends, level with the window's middle.
    TapPixel({static_cast<float>(c.safe.left) + 2.0f, c.h * 0.5f});
    TapPixel({static_cast<float>(c.w - c.safe.right) - 2.0f, c.h * 0.5f});
    EXPECT_EQ(backdropHits_->clicks, 3) << "the backdrop's edges";
    EXPECT_EQ(backHits_->clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasTouch,
                         ::testing::Values(TouchCase{"Phone9x16", 540, 960, {}},
                                           TouchCase{"Tablet3x4", 720, 960, {}},
                                           TouchCase{"Window16x9", 960, 540, {}},
                                           TouchCase{"FullHd16x9", 1920, 1080, {}},
                                           TouchCase{"PhoneSideways", 2400, 1080, {90, 0, 90, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

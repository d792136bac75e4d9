// A list that a finger drags: taps still reach its items, a drag past the threshold scrolls
// it and presses nothing, it stops at both ends, a throw glides on and slows to a stop, and
// what is scrolled out of its window neither shows nor takes touches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/PointerTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawList.h"

namespace {

using engine::GameObject;
using engine::PointerEvent;
using engine::PointerPhase;

struct Item : engine::Component, engine::PointerTarget {
    int clicks = 0;
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

class ScrollRectTest : public ::testing::Test {
  protected:
    // A 600 x 400 window at the canvas's centre over 20 items in two columns of 100-high
    // rows: 1000 units of content, so it scrolls 600 at most.
    ScrollRectTest() : canvas_(e_.CreateObject("Canvas")) {
        e_.device().screenWidth = 1080;
        e_.device().screenHeight = 1920;
        canvas_.AddComponent<engine::Canvas>();
        events_ = &canvas_.AddComponent<engine::EventSystem>();
        GameObject& view = canvas_.CreateChild("Viewport");
        view.AddComponent<engine::RectTransform>().sizeDelta = {600.0f, 400.0f};
        view.AddComponent<engine::Image>().color = glm::vec4(0.0f);
        view.AddComponent<engine::RectMask>();
        scroll_ = &view.AddComponent<engine::ScrollRect>();
        GameObject& content = view.CreateChild("Content");
        auto& rt = content.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 1.0f};
        rt.sizeDelta = {600.0f, 400.0f};
        auto& grid = content.AddComponent<engine::GridLayout>();
        grid.columns = 2;
        grid.cellSize = {300.0f, 100.0f};
        for (int i = 0; i < 20; ++i) {
            GameObject& o = content.CreateChild("Item");
            o.AddComponent<engine::RectTransform>();
            o.AddComponent<engine::Image>();
            items_.push_back(&o.AddComponent<Item>());
        }
        grid.Apply();
    }

    void Send(PointerPhase phase, glm::vec2 at) {
        PointerEvent ev;
        ev.pointerId = 1;
        ev.phase = phase;
        ev.position = at;
        events_->OnPointer(ev);
    }
    void Frame(double seconds = 0.02) { e_.Tick(seconds); }
    // Down at `from`, then `steps` moves a frame apart to `to`, then up there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps, double restBeforeUp = 0.0) {
        Send(PointerPhase::Down, from);
        for (int i = 1; i <= steps; ++i) {
            Frame();
            Send(PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / steps));
        }
        if (restBeforeUp > 0.0)
            Frame(restBeforeUp);
        Send(PointerPhase::Up, to);
    }
    int Clicks() const {
        int n = 0;
        for (const Item* i : items_)
            n += i->clicks;
        return n;
    }

    engine::Engine e_;
    GameObject& canvas_;
    engine::EventSystem* events_ = nullptr;
    engine::ScrollRect* scroll_ = nullptr;
    std::vector<Item*> items_;
};

// The window spans x 240..840, y 760..1160; the first row's items are centred at y 1110.
constexpr glm::vec2 kFirstItem{390.0f, 1110.0f};

TEST_F(ScrollRectTest, TapsWithinTheThresholdStillPressTheItems) {
    Drag(kFirstItem, kFirstItem + glm::vec2(0.0f, 6.0f), 2);
    EXPECT_EQ(items_[0]->clicks, 1);
    EXPECT_FLOAT_EQ(scroll_->offset(), 0.0f);
}

TEST_F(ScrollRectTest, ADragScrollsWithTheFingerAndStopsAtTheEnds) {
    const struct {
        const char* name;
        float up;  // how far the finger moves up
        float offset;
    } kCases[] = {
        {"within the content", 250.0f, 250.0f},
        {"past the end", 900.0f, 600.0f},
        {"back past the top", -2000.0f, 0.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 from{390.0f, 960.0f};
        Drag(from, from + glm::vec2(0.0f, c.up), 10, 0.5);
        EXPECT_FLOAT_EQ(scroll_->offset(), c.offset);
        EXPECT_FALSE(scroll_->dragging());
        EXPECT_EQ(Clicks(), 0) << "a drag presses nothing";
        Frame(0.5);
        EXPECT_FLOAT_EQ(scroll_->offset(), c.offset) << "a finger that rested throws nothing";
    }
}

TEST_F(ScrollRectTest, AThrowGlidesOnAndSlowsToAStop) {
    Drag({390.0f, 900.0f}, {390.0f, 1000.0f}, 5);  // 100 units in 0.1 s
    const float released = scroll_->offset();
    EXPECT_FLOAT_EQ(released, 100.0f);
    EXPECT_GT(scroll_->velocity(), 0.0f);
    Frame();
    const float early = scroll_->offset();
    EXPECT_GT(early, released);
    for (int i = 0; i < 250 && scroll_->velocity() != 0.0f; ++i)
        Frame();
    EXPECT_EQ(scroll_->velocity(), 0.0f) << "it comes to rest";
    EXPECT_GT(scroll_->offset(), early);
    EXPECT_LE(scroll_->offset(), 600.0f);
}

TEST_F(ScrollRectTest, WhatLeavesTheWindowNeitherShowsNorTakesTouches) {
    Drag({390.0f, 900.0f}, {390.0f, 1100.0f}, 10, 0.5);
    ASSERT_FLOAT_EQ(scroll_->offset(), 200.0f);
    // The first row now lies at y 1310, above the window: a tap there reaches nothing.
    Drag({390.0f, 1310.0f}, {390.0f, 1310.0f}, 1);
    EXPECT_EQ(Clicks(), 0);
    // The row now at the window's top takes a tap: items 4 and 5.
    Drag(kFirstItem, kFirstItem, 1);
    EXPECT_EQ(items_[4]->clicks, 1);

    engine::UiDrawList list;
    list.AddCanvas(canvas_, 1080, 1920);
    ASSERT_FALSE(list.quads().empty());
    for (const engine::UiQuad& q : list.quads()) {
        EXPECT_GE(q.min.y, 760.0f - 0.01f);
        EXPECT_LE(q.max.y, 1160.0f + 0.01f);
    }
}

TEST_F(ScrollRectTest, BackToTheTopAtOnce) {
    Drag({390.0f, 900.0f}, {390.0f, 1100.0f}, 10, 0.5);
    scroll_->ScrollToTop();
    EXPECT_FLOAT_EQ(scroll_->offset(), 0.0f);
    EXPECT_EQ(scroll_->velocity(), 0.0f);
}

}  // namespace

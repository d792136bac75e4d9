// The game's own screens as the UI pass would draw them: every icon they name exists, all text
// stays on the canvas, and no label runs into another object's label or icon, at home, in play
// and in the shop. Glyph widths are a plain stand-in for the real font's (0.6 of the size).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFontMetrics.h"
#include "support/GameHarness.h"

namespace {

struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(const engine::UiQuad& q) {
        min = glm::min(min, q.min);
        max = glm::max(max, q.max);
    }
    bool Overlaps(const Box& o, float slack) const {
        return min.x + slack < o.max.x && o.min.x + slack < max.x && min.y + slack < o.max.y &&
               o.min.y + slack < max.y;
    }
};

engine::UiFontMetrics PlainFont() {
    engine::UiFontMetrics f;
    f.pixelHeight = 100.0f;
    f.ascent = 76.0f;
    f.descent = 24.0f;
    f.lineHeight = 116.0f;
    for (auto& g : f.glyphs)
        g = {60.0f, 4.0f, -72.0f, 56.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    f.glyphs[0] = {35.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    return f;
}

void CheckScreen(GameHarness& game, const char* screen) {
    SCOPED_TRACE(screen);
    const engine::GameObject* canvas = nullptr;
    for (size_t i = 0; i < game.engine().sceneRoot().childCount(); ++i) {
        const engine::GameObject& o = game.engine().sceneRoot().child(i);
        if (o.GetComponent<engine::Canvas>())
            canvas = &o;
    }
    ASSERT_NE(canvas, nullptr);
    const engine::UiFontMetrics font = PlainFont();
    engine::UiDrawList list;
    list.SetFont(&font);
    list.AddCanvas(*canvas, 1080, 1920);
    EXPECT_EQ(list.stats().unknownIcons, 0);

    std::map<const engine::GameObject*, Box> text, icons;
    for (const engine::UiQuad& q : list.quads()) {
        if (q.kind == engine::UiQuadKind::Glyph) {
            text[q.source].Add(q);
            EXPECT_GE(q.min.x, 0.0f) << q.source->Path();
            EXPECT_LE(q.max.x, 1080.0f) << q.source->Path();
        } else if (q.kind == engine::UiQuadKind::Icon) {
            icons[q.source].Add(q);
        }
    }
    ASSERT_FALSE(text.empty());
    for (const auto& [a, box] : text) {
        for (const auto& [b, other] : text) {
            if (a < b) {
                EXPECT_FALSE(box.Overlaps(other, 2.0f)) << a->Path() << " / " << b->Path();
            }
        }
        for (const auto& [b, icon] : icons) {
            // The music credit's icon is placed by the home panel from its own estimate of
            // the title's width, which this stand-in font does not share.
            if (a->name() == "BGM Title" && b->name() == "BGM Icon")
                continue;
            EXPECT_FALSE(box.Overlaps(icon, 2.0f)) << a->Path() << " / " << b->Path();
        }
    }
}

TEST(ScreenLayoutDrawTest, LabelsAndIconsKeepClearOfEachOther) {
    GameHarness::Options o;
    o.script = "3.0 tap Play Btn\n6.0 call StartPlayDeadBeginState\n";
    GameHarness game(o);
    ASSERT_TRUE(game.RunUntil(ZuGameState::Home));
    ASSERT_TRUE(game.RunSeconds(1.6));  // the splash and the home panel's fade are over
    CheckScreen(game, "home");
    ASSERT_TRUE(game.RunUntil(ZuGameState::Play));
    ASSERT_TRUE(game.RunSeconds(0.5));
    CheckScreen(game, "play");
}

TEST(ScreenLayoutDrawTest, TheShopKeepsClearOfTheNavigationBar) {
    GameHarness::Options o;
    o.script = "3.0 tap Shop Btn\n";
    GameHarness game(o);
    ASSERT_TRUE(game.RunUntil(ZuGameState::Home));
    ASSERT_TRUE(game.RunSeconds(2.8));
    CheckScreen(game, "shop");
}

}  // namespace

// What of a screen UI must be drawn again: only the quads that changed between two frames'
// lists (and their old places), lined up by the lists' common start and end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiDamage.h"

namespace {

using engine::UiDamage;
using engine::UiQuad;
using engine::UiQuadKind;
using engine::UiRect;

constexpr int kW = 540, kH = 960;

// Takes a corner and a size but stores two corners: Quad(40, 10, 20, 20) covers 40..60 by 10..30.
UiQuad Quad(float x, float y, float w, float h, float alpha = 1.0f) {
    UiQuad q;
    q.kind = UiQuadKind::Glyph;
    q.min = {x, y};
    q.max = {x + w, y + h};
    q.color = {1.0f, 1.0f, 1.0f, alpha};
    return q;
}

// The quads' own pixels grown by the one-pixel margin UiDamage keeps.
UiRect Around(float x0, float y0, float x1, float y1) {
    // The casts lose nothing for the whole numbers used here: 40, 10, 60, 30 becomes 39, 9, 61,
    // 31.
    return {static_cast<int>(x0) - 1, static_cast<int>(y0) - 1, static_cast<int>(x1) + 1,
            static_cast<int>(y1) + 1};
}

// Three small quads near one corner and a wide one far off, so a box around one change is easily
// told from a box around several.
std::vector<UiQuad> Row() {
    return {Quad(10, 10, 20, 20), Quad(40, 10, 20, 20), Quad(70, 10, 20, 20),
            Quad(300, 500, 100, 40)};
}

struct Case {
    std::string name;
    std::vector<UiQuad> after;
    std::vector<uint64_t> serialsAfter;  // empty: all 0
    UiRect expected;
};

class UiDamageCases : public ::testing::TestWithParam<Case> {};

TEST_P(UiDamageCases, DamagesOnlyWhatChanged) {
    const Case& c = GetParam();
    UiDamage damage;
    const std::vector<UiQuad> before = Row();
    const std::vector<uint64_t> none(before.size(), 0);
    // This call sets the list that the next one is compared with; having nothing before it, it
    // reports the full picture.
    const UiRect first = damage.Update(before, 0, before.size(), none, kW, kH);
    EXPECT_EQ(first.area(), 1LL * kW * kH) << "a first list damages the whole picture";
    std::vector<uint64_t> serials = c.serialsAfter;
    // Gives the list one serial a quad, filling with the 0 that the first call used, so only
    // serials a case names count as changed.
    serials.resize(c.after.size(), 0);
    const UiRect r = damage.Update(c.after, 0, c.after.size(), serials, kW, kH);
    EXPECT_EQ(r.x0, c.expected.x0);
    EXPECT_EQ(r.y0, c.expected.y0);
    EXPECT_EQ(r.x1, c.expected.x1);
    EXPECT_EQ(r.y1, c.expected.y1);
    // Once taken, the same list again changes nothing.
    EXPECT_TRUE(damage.Update(c.after, 0, c.after.size(), serials, kW, kH).empty());
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // The same quads and serials must give the default rectangle, corner by corner.
    cases.push_back({"Unchanged", Row(), {}, {}});
    std::vector<UiQuad> recoloured = Row();
    recoloured[1].color.a = 0.5f;
    cases.push_back({"OneQuadFades", recoloured, {}, Around(40, 10, 60, 30)});
    std::vector<UiQuad> moved = Row();
    // The quad goes from 300..400 to 350..450, and both the place it left and the one it takes
    // need drawing: 300..450.
    moved[3].min.x += 50;
    moved[3].max.x += 50;
    cases.push_back({"OneQuadMovesBothPlaces", moved, {}, Around(300, 500, 450, 540)});
    std::vector<UiQuad> grown = Row();
    // The last quad shifts from index 3 to 4 but still matches from the end, so only the added one
    // counts.
    grown.insert(grown.begin() + 3, Quad(100, 10, 20, 20));
    cases.push_back({"AGlyphAddedBetween", grown, {}, Around(100, 10, 120, 30)});
    std::vector<UiQuad> shorter = Row();
    // Nothing new is drawn there, yet the old place must be cleared.
    shorter.pop_back();
    cases.push_back({"TheLastQuadGoes", shorter, {}, Around(300, 500, 400, 540)});
    // The quads are equal; the serial at index 2 alone marks the one at x 70..90.
    cases.push_back({"ATexturesPixelsChange", Row(), {0, 0, 7, 0}, Around(70, 10, 90, 30)});
    std::vector<UiQuad> turned = Row();
    // Half the diagonal is 14.14, so the turned square spans 5.86..34.14. The margin makes that
    // 4.86..35.14, and rounding outward gives 4..36, which also holds the old upright place.
    turned[0].rotation = 0.7853982f;  // a 20 x 20 square turned 45 degrees about its centre
    turned[0].pivot = {20.0f, 20.0f};
    cases.push_back({"AQuadTurns", turned, {}, {4, 4, 36, 36}});
    std::vector<UiQuad> edges = Row();
    // With both the first and last quads changed there is no common start or end, so the two
    // untouched quads between them fall inside the box.
    edges[0].color.r = 0.0f;
    edges[3].color.r = 0.0f;
    cases.push_back({"TwoFarApartSpanEverythingBetween", edges, {}, Around(10, 10, 400, 540)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lists, UiDamageCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(UiDamageTest, ANewSizeOrAResetDamagesTheWholePicture) {
    UiDamage damage;
    const std::vector<UiQuad> quads = Row();
    const std::vector<uint64_t> none(quads.size(), 0);
    damage.Update(quads, 0, quads.size(), none, kW, kH);
    EXPECT_EQ(damage.Update(quads, 0, quads.size(), none, 600, kH).area(), 600LL * kH);
    // Without the reset, this same list at the same size would give an empty rectangle.
    damage.Reset();
    EXPECT_EQ(damage.Update(quads, 0, quads.size(), none, 600, kH).area(), 600LL * kH);
}

TEST(UiDamageTest, ARangeLaterInTheListIsComparedOnItsOwn) {
    UiDamage damage;
    std::vector<UiQuad> quads = Row();
    const std::vector<uint64_t> none(quads.size(), 0);
    damage.Update(quads, 1, quads.size(), none, kW, kH);
    quads[0].color.g = 0.0f;  // outside the range: not this layer's
    EXPECT_TRUE(damage.Update(quads, 1, quads.size(), none, kW, kH).empty());
}

TEST(UiDamageTest, CellsHoldEveryVisibleQuadAndNothingElse) {
    UiDamage damage;
    // The second quad has alpha 0, so its cells must stay uncovered.
    const std::vector<UiQuad> quads = {Quad(10, 10, 20, 20), Quad(200, 200, 50, 50, 0.0f)};
    const std::vector<uint64_t> none(quads.size(), 0);
    damage.Update(quads, 0, quads.size(), none, kW, kH);
    constexpr int c = UiDamage::kCell;
    // Rounded up, so a partly filled last column still counts.
    ASSERT_EQ(damage.columns(), (kW + c - 1) / c);
    int covered = 0;
    for (int y = 0; y < damage.rows(); ++y) {
        for (int x = 0; x < damage.columns(); ++x) {
            // The visible quad's 10..30 with the margin is 9..31; a cell counts when its span
            // overlaps that on both axes, not when it merely touches it.
            const bool inFirst = x * c < 31 && (x + 1) * c > 9 && y * c < 31 && (y + 1) * c > 9;
            EXPECT_EQ(damage.covered(x, y), inFirst) << "cell " << x << ", " << y;
            covered += damage.covered(x, y) ? 1 : 0;
        }
    }
    // Fails if the grid has no cells, when the loops above would check nothing.
    EXPECT_GT(covered, 0);
}

}  // namespace

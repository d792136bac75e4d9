// Which quads a later opaque fill hides: only what can never show is left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiOcclusion.h"

namespace {

using engine::UiOcclusion;
using engine::UiQuad;
using engine::UiQuadKind;

// Each test puts a few quads in draw order, runs UiOcclusion::Find over a range of them and checks
// both the returned count and the marks read through hidden(). Fill makes the solid rectangles
// these lists are built from, and Cases varies them one property at a time into pairs of a quad
// and the cover drawn after it. The plain tests at the end deal with draw order, the two limits of
// the range, and marks left from an earlier call on the same object.
UiQuad Fill(glm::vec2 min, glm::vec2 max, float alpha = 1.0f) {
    UiQuad q;
    q.kind = UiQuadKind::Solid;
    q.min = min;
    q.max = max;
    q.color = glm::vec4(0.2f, 0.4f, 0.6f, alpha);
    return q;
}

const glm::vec2 kStripMin{0.0f, 0.0f}, kStripMax{540.0f, 86.0f};

struct Case {
    std::string name;
    // The quad under test, drawn first; the strip-sized cover (possibly changed) after it.
    UiQuad under;
    UiQuad cover;
    bool hidden;
};

class UiOcclusionCases : public ::testing::TestWithParam<Case> {};

TEST_P(UiOcclusionCases, HidesOnlyWhatTheLaterFillCoversWhole) {
    const Case& c = GetParam();
    UiOcclusion occlusion;
    const std::vector<UiQuad> quads = {c.under, c.cover};
    // Only quad 0 has something drawn after it, so the count can be no more than 1, and the last
    // quad must stay unmarked whatever the case.
    EXPECT_EQ(occlusion.Find(quads, 0, quads.size()), c.hidden ? 1u : 0u);
    EXPECT_EQ(occlusion.hidden(0), c.hidden);
    EXPECT_FALSE(occlusion.hidden(1));
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const UiQuad cover = Fill(kStripMin, kStripMax);
    // Shared edges count as covered, so equal rectangles are enough.
    cases.push_back({"SameRectangle", Fill(kStripMin, kStripMax), cover, true});
    cases.push_back({"Inside", Fill({100, 10}, {200, 60}, 0.5f), cover, true});
    UiQuad glyph = Fill({10, 10}, {30, 40});
    glyph.kind = UiQuadKind::Glyph;
    cases.push_back({"GlyphInside", glyph, cover, true});
    // The far edge at 90 passes the strip's 86 by 4 units; partial cover hides nothing.
    cases.push_back({"PokesOut", Fill({100, 10}, {200, 90}), cover, false});
    // Unturned, this quad spans y 30 to 56 and would fit. Turned by 0.8 radians about its centre,
    // its half height becomes 50 * sin 0.8 + 13 * cos 0.8, about 45, so it reaches from about -2
    // to 88 and leaves the strip on both sides.
    UiQuad turned = Fill({0, 30}, {100, 56});
    turned.rotation = 0.8f;
    turned.pivot = {50, 43};
    cases.push_back({"TurnedCornersPokeOut", turned, cover, false});
    // Here the half height is 20 * sin 0.3 + 13 * cos 0.3, about 18, so y runs from about 25 to 61
    // and stays inside. Refusing every turned quad would fail this case.
    UiQuad turnedInside = Fill({200, 30}, {240, 56});
    turnedInside.rotation = 0.3f;
    turnedInside.pivot = {220, 43};
    cases.push_back({"TurnedButInside", turnedInside, cover, true});
    cases.push_back(
        {"CoverSeeThrough", Fill({100, 10}, {200, 60}), Fill(kStripMin, kStripMax, 0.99f), false});
    // The quad under it lies far from the 12-unit corners, yet the cover is still refused: any
    // rounding rules a cover out.
    UiQuad rounded = cover;
    rounded.radius = 12.0f;
    cases.push_back({"CoverRounded", Fill({100, 10}, {200, 60}), rounded, false});
    UiQuad image = cover;
    image.kind = UiQuadKind::Texture;
    cases.push_back({"CoverIsAnImage", Fill({100, 10}, {200, 60}), image, false});
    UiQuad sweep = cover;
    sweep.radialFill = 0.5f;
    cases.push_back({"CoverRadialFill", Fill({100, 10}, {200, 60}), sweep, false});
    // The cover is opaque and holds the quad whole, so only its size, 40 by 40, can be the reason
    // it does not count.
    cases.push_back({"CoverTooSmall", Fill({1, 1}, {9, 9}), Fill({0, 0}, {40, 40}), false});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Quads, UiOcclusionCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(UiOcclusionTest, AFillHidesNothingDrawnAfterIt) {
    UiOcclusion occlusion;
    const std::vector<UiQuad> quads = {Fill(kStripMin, kStripMax), Fill({100, 10}, {200, 60})};
    EXPECT_EQ(occlusion.Find(quads, 0, quads.size()), 0u);
}

TEST(UiOcclusionTest, LooksOnlyFromTheFirstQuadDrawn) {
    UiOcclusion occlusion;
    const std::vector<UiQuad> quads = {Fill({10, 10}, {20, 20}), Fill({30, 10}, {40, 20}),
                                       Fill(kStripMin, kStripMax)};
    // Quad 0 is covered as well, but lies before the range and is neither counted nor marked. The
    // index given to hidden() counts from the start of the list, not of the range.
    EXPECT_EQ(occlusion.Find(quads, 1, quads.size()), 1u);
    EXPECT_FALSE(occlusion.hidden(0));
    EXPECT_TRUE(occlusion.hidden(1));
}

TEST(UiOcclusionTest, ACoverPastTheDrawnEndHidesNothing) {
    UiOcclusion occlusion;
    const std::vector<UiQuad> quads = {Fill({100, 10}, {200, 60}), Fill(kStripMin, kStripMax)};
    // The end is exclusive: the range 0 to 1 holds only the first quad, so the strip is not
    // considered.
    EXPECT_EQ(occlusion.Find(quads, 0, 1), 0u);
    EXPECT_FALSE(occlusion.hidden(0));
}

TEST(UiOcclusionTest, AnyLaterCoverCountsAndTheMarksAreRenewedEachTime) {
    UiOcclusion occlusion;
    // The first quad starts at y 100, below the strip's 86, so its direct successor misses it and
    // only the third quad, y 90 to 200, covers it.
    std::vector<UiQuad> quads = {Fill({10, 100}, {20, 120}), Fill(kStripMin, kStripMax),
                                 Fill({0, 90}, {540, 200})};
    EXPECT_EQ(occlusion.Find(quads, 0, quads.size()), 1u);
    EXPECT_TRUE(occlusion.hidden(0));
    quads.pop_back();
    EXPECT_EQ(occlusion.Find(quads, 0, quads.size()), 0u);
    EXPECT_FALSE(occlusion.hidden(0));
}

}  // namespace

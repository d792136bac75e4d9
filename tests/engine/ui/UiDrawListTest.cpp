// The screen UI's draw list: tree order, alphas, active flags, fills, tiles, icons, text
// layout and the letterbox mapping, with a hand-made monospace font.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFontMetrics.h"
#include "engine/ui/UiIconAtlas.h"

namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Image;
using engine::TextLabel;
using engine::UiDrawList;
using engine::UiIcon;
using engine::UiIconAtlas;
using engine::UiQuad;
using engine::UiQuadKind;

// Every glyph 10 baked pixels wide with an 8 x 10 box on the baseline; 12 pixels high.
engine::UiFontMetrics MonoFont() {
    // A label's scale is its font size over pixelHeight: at size 24 that is 2, so a letter
    // advances 20 units and its box is 16 x 20.
    engine::UiFontMetrics f;
    f.pixelHeight = 12.0f;
    f.ascent = 10.0f;
    f.descent = 2.0f;
    f.lineHeight = 14.0f;
    // The box runs from y -10 up on the ascent to 0 on the baseline, so baked y grows downward.
    // The four uv values differ from one another.
    for (auto& g : f.glyphs)
        g = {10.0f, 0.0f, -10.0f, 8.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f};
    // A space still advances by 10 but yields no quad, which the glyph counts in the text tests
    // rely on.
    f.glyphs[0] = {10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};  // space: no box
    return f;
}

// The members are public because the set-up lambdas of the screen fill cases call AddImage from
// outside the class.
class UiDrawListTest : public ::testing::Test {
  public:
    UiDrawListTest() : canvas_(e_.CreateObject("Canvas")) {
        canvas_.AddComponent<engine::Canvas>();
        list_.SetFont(&font_);
        // With shadows off a visible letter makes one quad, which keeps the counts simple; the
        // shadow test turns them on again.
        list_.textShadow = false;
    }

    // A child of `parent` laid out by size and position around the centre of the parent.
    GameObject& Rect(GameObject& parent, const char* name, glm::vec2 size,
                     glm::vec2 pos = glm::vec2(0.0f)) {
        GameObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.sizeDelta = size;
        // The position is an offset from the parent's centre in canvas units with y up: {100, 0}
        // on the canvas lands at 640, 960.
        o.transform().SetLocalPosition({pos.x, pos.y, 0.0f});
        return o;
    }
    Image& AddImage(GameObject& o, glm::vec4 color = glm::vec4(1.0f)) {
        auto& image = o.AddComponent<Image>();
        image.color = color;
        return image;
    }
    // At the default 1080 x 1920 the scale is 1, so pixels equal canvas units in the expected
    // numbers. The result refers to the list's own storage, which the next call refills: a test
    // that compares two builds must copy the first.
    const std::vector<UiQuad>& Build(int w = 1080, int h = 1920) {
        list_.Clear();
        list_.AddCanvas(canvas_, w, h);
        return list_.quads();
    }

    // The engine comes before the canvas reference because members are initialised in this order
    // and the canvas is created from the engine.
    engine::Engine e_;
    GameObject& canvas_;
    // The list is given a pointer to this font. Declared before the list, the font is destroyed
    // after it.
    engine::UiFontMetrics font_ = MonoFont();
    UiDrawList list_;
};

TEST_F(UiDrawListTest, DrawsParentsBeforeChildrenAndLaterSiblingsInFront) {
    GameObject& back = Rect(canvas_, "Back", {400, 400});
    AddImage(back, {1, 0, 0, 1});
    AddImage(Rect(back, "Inner", {100, 100}), {0, 1, 0, 1});
    AddImage(Rect(canvas_, "Front", {200, 200}), {0, 0, 1, 1});
    const auto& q = Build();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(q[1].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(q[2].color, glm::vec4(0, 0, 1, 1));
    // A 100 x 100 child at the centre of a centred parent surrounds 540, 960.
    EXPECT_EQ(q[1].min, glm::vec2(490, 910));
    EXPECT_EQ(q[1].max, glm::vec2(590, 1010));
}

TEST_F(UiDrawListTest, SkipsInactiveSubtreesDisabledComponentsAndInvisibleImages) {
    GameObject& hidden = Rect(canvas_, "Hidden", {100, 100});
    AddImage(hidden);
    AddImage(Rect(hidden, "Under Hidden", {50, 50}));
    // Turning off the parent alone must also drop the child's image, which stays active itself.
    hidden.SetActive(false);
    AddImage(Rect(canvas_, "Disabled", {100, 100})).SetEnabled(false);
    AddImage(Rect(canvas_, "Clear", {100, 100}), {0, 0, 0, 0});
    AddImage(Rect(canvas_, "Shown", {100, 100}), {1, 1, 1, 0.5f});
    const auto& q = Build();
    ASSERT_EQ(q.size(), 1u);
    // Only the shown image has alpha 0.5, so this tells which of the five was left.
    EXPECT_FLOAT_EQ(q[0].color.a, 0.5f);
}

TEST_F(UiDrawListTest, MultipliesGroupAlphasDownTheTree) {
    GameObject& outer = Rect(canvas_, "Outer", {500, 500});
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Rect(outer, "Inner", {300, 300});
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    // An image's own alpha applies to itself only: it gives 0.5 * 0.5 * 0.8 = 0.2, while the label
    // under the same object gets 0.5 * 0.5 = 0.25.
    AddImage(inner, {1, 1, 1, 0.8f});
    auto& label = Rect(inner, "Label", {300, 100}).AddComponent<TextLabel>();
    label.SetText("A");
    label.color = {1, 1, 1, 1};
    GameObject& gone = Rect(canvas_, "Faded Out", {100, 100});
    // A group faded to 0 adds no quads at all rather than invisible ones, hence two in the list
    // and not three.
    gone.AddComponent<CanvasGroup>().alpha = 0.0f;
    AddImage(gone);
    const auto& q = Build();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].color.a, 0.2f);
    EXPECT_EQ(q[1].kind, UiQuadKind::Glyph);
    EXPECT_FLOAT_EQ(q[1].color.a, 0.25f);
}

struct ScreenCase {
    const char* name;
    int w, h;
    engine::ScreenInsets safe;
    float scale;       // pixels per canvas unit
    glm::vec2 canvas;  // the canvas's size in canvas units
};

// The base is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class UiDrawListScreens : public UiDrawListTest,
                          public ::testing::WithParamInterface<ScreenCase> {};

// The canvas fills the screen's safe area at any shape: a stretched panel covers it exactly,
// anchors hold pieces to the top and bottom edges, and only the screen's edge cuts.
TEST_P(UiDrawListScreens, FillsTheSafeAreaAndHoldsAnchorsToItsEdges) {
    const ScreenCase& c = GetParam();
    GameObject& full = canvas_.CreateChild("Full");
    // Being stretched, this panel follows the safe area even where that is wider than the canvas,
    // as in the landscape cases.
    full.AddComponent<engine::RectTransform>().Configure({{"anchor", "stretch"}});
    AddImage(full);
    GameObject& top = Rect(canvas_, "Top Bar", {1080, 200});
    // Anchor and pivot both sit on the top edge, so the bar hangs down from it however tall the
    // canvas is.
    top.GetComponent<engine::RectTransform>()->Configure(
        {{"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"pivot", {0.5, 1}}});
    AddImage(top);
    GameObject& bottom = Rect(canvas_, "Bottom Bar", {1080, 220});
    bottom.GetComponent<engine::RectTransform>()->Configure(
        {{"anchorMin", {0.5, 0}}, {"anchorMax", {0.5, 0}}, {"pivot", {0.5, 0}}});
    AddImage(bottom);
    // Reaches past the canvas's right edge by 100 units: kept up to the screen's edge.
    AddImage(Rect(canvas_, "Overhang", {400, 100}, {c.canvas.x * 0.5f - 100.0f, 0}));
    list_.Clear();
    // Called directly and not through Build, which passes no insets.
    list_.AddCanvas(canvas_, c.w, c.h, c.safe);
    const auto& q = list_.quads();
    // Quads come in the order the objects were made: full panel, top bar, bottom bar, overhang.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_NEAR(list_.scale(), c.scale, 1e-4f);
    const engine::CanvasFit fit = engine::Canvas::Fit(c.w, c.h, c.safe);
    EXPECT_NEAR(fit.size.x, c.canvas.x, 0.5f);
    EXPECT_NEAR(fit.size.y, c.canvas.y, 0.5f);
    // Drawn y runs up from the bottom of the screen, so the bottom inset belongs to the lower
    // corner and the top inset to the upper one.
    const glm::vec2 safeMin(c.safe.left, c.safe.bottom);
    const glm::vec2 safeMax(c.w - c.safe.right, c.h - c.safe.top);
    EXPECT_NEAR(q[0].min.x, safeMin.x, 0.5f);
    EXPECT_NEAR(q[0].min.y, safeMin.y, 0.5f);
    EXPECT_NEAR(q[0].max.x, safeMax.x, 0.5f);
    EXPECT_NEAR(q[0].max.y, safeMax.y, 0.5f);
    EXPECT_NEAR(q[1].max.y, safeMax.y, 0.5f);
    EXPECT_NEAR(q[1].min.y, safeMax.y - 200.0f * c.scale, 0.5f);
    EXPECT_NEAR(q[2].min.y, safeMin.y, 0.5f);
    EXPECT_NEAR(q[2].max.y, safeMin.y + 220.0f * c.scale, 0.5f);
    // The overhang is cut by the screen, not by the canvas. At 1080 x 1920 its end at 1180 is cut
    // to 1080; at 1920 x 1080 the column ends at 1263.75 and the piece may run on to 1320.
    EXPECT_NEAR(q[3].max.x, std::min<float>(c.w, fit.ToPixels(fit.size).x + 100.0f * c.scale),
                0.5f);
    // A touch maps back to the same canvas point.
    const glm::vec2 centre = fit.ToCanvas((safeMin + safeMax) * 0.5f);
    EXPECT_NEAR(centre.x, c.canvas.x * 0.5f, 0.5f);
    EXPECT_NEAR(centre.y, c.canvas.y * 0.5f, 0.5f);
}

// The expected scale is the smaller of safe width / 1080 and safe height / 1920, and the spare
// length goes to the canvas: 720 x 1680 gives 2/3 and a height of 1680 / (2/3) = 2520. In
// landscape the canvas stays 1080 wide instead.
INSTANTIATE_TEST_SUITE_P(
    Screens, UiDrawListScreens,
    ::testing::Values(
        ScreenCase{"Reference", 1080, 1920, {}, 1.0f, {1080, 1920}},
        ScreenCase{"Half", 540, 960, {}, 0.5f, {1080, 1920}},
        ScreenCase{"Phone9x20", 1080, 2400, {}, 1.0f, {1080, 2400}},
        ScreenCase{"Phone9x21", 720, 1680, {}, 2.0f / 3.0f, {1080, 2520}},
        ScreenCase{"Tablet3x4", 1200, 1600, {}, 1600.0f / 1920.0f, {1440, 1920}},
        // Landscape: the reference column at full height, centred; the full panel still
        // covers the whole safe area.
        ScreenCase{"Landscape16x9", 1920, 1080, {}, 0.5625f, {1080, 1920}},
        ScreenCase{"Notched", 1080, 2400, {0, 90, 0, 60}, 1.0f, {1080, 2250}},
        ScreenCase{
            "NotchedSideways", 2400, 1080, {90, 0, 90, 40}, 1040.0f / 1920.0f, {1080, 1920}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fill a panel's background makes, which the renderer may blend in its post effect: only
// a flat, square-cornered, unturned fill over the whole viewport, drawn first, qualifies.
struct ScreenFillCase {
    const char* name;
    engine::ScreenInsets safe;
    // Runs once the background has been stretched, so a case may change its rectangle again, and
    // before the button is added.
    std::function<void(UiDrawListTest&, GameObject&)> setUp;  // of the bottom image
    bool found;
};

class UiDrawListScreenFill : public UiDrawListTest,
                             public ::testing::WithParamInterface<ScreenFillCase> {};

TEST_P(UiDrawListScreenFill, FindsOnlyAWholeViewFlatFillDrawnFirst) {
    const ScreenFillCase& c = GetParam();
    GameObject& bg = canvas_.CreateChild("Bg");
    bg.AddComponent<engine::RectTransform>().Configure({{"anchor", "stretch"}});
    c.setUp(*this, bg);
    // A small image in front must not keep the fill from being found.
    AddImage(Rect(canvas_, "Button", {200, 200}), {1, 0, 0, 1});
    list_.Clear();
    list_.AddCanvas(canvas_, 540, 960, c.safe);
    // The result points into the list's own quads, or is null when the bottom picture does not
    // qualify.
    const UiQuad* fill = list_.ScreenFill();
    ASSERT_EQ(fill != nullptr, c.found);
    if (fill) {
        // Compares addresses: the fill has to be the first quad itself, not a copy or an equal
        // one.
        EXPECT_EQ(fill, &list_.quads().front());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiDrawListScreenFill,
    ::testing::Values(ScreenFillCase{"PanelBackground",
                                     {},
                                     [](UiDrawListTest& t, GameObject& bg) {
                                         // An alpha of 0.9 shows that a fill you can see through
                                         // still qualifies.
                                         t.AddImage(bg, {0.1f, 0.4f, 0.5f, 0.9f});
                                     },
                                     true},
                      ScreenFillCase{"InsideASafeArea",
                                     {0, 40, 0, 30},
                                     [](UiDrawListTest& t, GameObject& bg) { t.AddImage(bg); },
                                     false},
                      ScreenFillCase{"RoundedCorners",
                                     {},
                                     [](UiDrawListTest& t, GameObject& bg) {
                                         // Round corners leave some of the view's pixels
                                         // uncovered.
                                         t.AddImage(bg).cornerRadius = 20.0f;
                                     },
                                     false},
                      ScreenFillCase{"Turned",
                                     {},
                                     [](UiDrawListTest& t, GameObject& bg) {
                                         t.AddImage(bg);
                                         // A turn of 0.1 radians is enough to pull the fill's
                                         // edges off the view's.
                                         bg.transform().SetLocalRotation(
                                             glm::angleAxis(0.1f, glm::vec3(0, 0, 1)));
                                     },
                                     false},
                      ScreenFillCase{"Smaller",
                                     {},
                                     [](UiDrawListTest& t, GameObject& bg) {
                                         t.AddImage(bg);
                                         // Replaces the stretch by a fixed size around the centre.
                                         // The canvas is 1080 x 1920 here, so 1000 x 1900 leaves a
                                         // strip open on each side.
                                         bg.GetComponent<engine::RectTransform>()->Configure(
                                             {{"anchorMin", {0.5, 0.5}},
                                              {"anchorMax", {0.5, 0.5}},
                                              {"size", {1000, 1900}}});
                                     },
                                     false},
                      ScreenFillCase{"NotDrawnFirst",
                                     {},
                                     [](UiDrawListTest& t, GameObject& bg) {
                                         // Something under the background: the canvas's own
                                         // picture.
                                         t.AddImage(bg);
                                         // The parent is the canvas, whose own image is drawn
                                         // before its children. The radius keeps that image from
                                         // qualifying as the fill itself, so nothing may be found.
                                         t.AddImage(*bg.parent()).cornerRadius = 8.0f;
                                     },
                                     false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FillCase {
    const char* name;
    engine::ImageFillMethod method;
    float amount;
    glm::vec2 max;  // of the one quad, canvas at scale 1, image at (0,0)..(200,100)
    // The linear methods leave this at 1 and shorten the quad; the radial one keeps the full
    // rectangle and passes its share on here.
    float radialFill;
};

class UiDrawListFill : public UiDrawListTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiDrawListFill, CutsTheImageByItsFill) {
    const FillCase& c = GetParam();
    GameObject& bar = canvas_.CreateChild("Bar");
    auto& rt = bar.AddComponent<engine::RectTransform>();
    // Anchors and pivot in the lower left corner put the image at the origin, so the quad's max is
    // also its drawn size.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {200, 100};
    Image& image = AddImage(bar);
    image.texture = "Textures/Bar";
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    const auto& q = Build();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].min, glm::vec2(0, 0));
    EXPECT_EQ(q[0].max, c.max);
    EXPECT_FLOAT_EQ(q[0].radialFill, c.radialFill);
    // The picture is cut, not squeezed: uv follow the cut.
    EXPECT_FLOAT_EQ(q[0].uvMax.x, c.max.x / 200.0f);
    // v is 1 at the bottom and 0 at the top. A vertical half fill ends at y 50 of 100, so v stops
    // at 0.5 and the picture's lower half shows at its normal size.
    EXPECT_FLOAT_EQ(q[0].uvMax.y, 1.0f - c.max.y / 100.0f);
    // This stays half of the uncut image, 100 x 50, even when the quad itself is only 50 wide.
    EXPECT_EQ(q[0].halfSize, glm::vec2(100, 50));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, UiDrawListFill,
    ::testing::Values(
        FillCase{"HorizontalQuarter", engine::ImageFillMethod::Horizontal, 0.25f, {50, 100}, 1},
        FillCase{"VerticalHalf", engine::ImageFillMethod::Vertical, 0.5f, {200, 50}, 1},
        FillCase{"RadialThird", engine::ImageFillMethod::Radial, 0.3f, {200, 100}, 0.3f},
        FillCase{"Full", engine::ImageFillMethod::Horizontal, 1.0f, {200, 100}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawListTest, EmptyFillDrawsNothing) {
    // A fill of nothing must add no quad, not one without width.
    AddImage(Rect(canvas_, "Bar", {200, 100})).fillAmount = 0.0f;
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiDrawListTest, TiledIconsRepeatInSquareCellsAndTheLastIsCut) {
    // The cell side is the height, 100, so 350 holds three whole cells and a half one. Centred on
    // 540, the row starts at 365 and ends at 715.
    Image& image = AddImage(Rect(canvas_, "Stars", {350, 100}));
    image.icon = "star";
    image.drawMode = engine::ImageDrawMode::Tiled;
    const auto& q = Build();
    ASSERT_EQ(q.size(), 4u);
    const glm::vec4 cell = UiIconAtlas::CellUv(UiIcon::Star);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q[i].kind, UiQuadKind::Icon);
        EXPECT_FLOAT_EQ(q[i].max.x - q[i].min.x, 100.0f);
        EXPECT_FLOAT_EQ(q[i].min.x, 365.0f + 100.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(q[3].max.x, 715.0f);
    // The last cell is 50 wide, so its uv stop halfway between the icon cell's left and right
    // edges.
    EXPECT_FLOAT_EQ(q[3].uvMax.x, (cell.x + cell.z) * 0.5f);
}

TEST_F(UiDrawListTest, TiledTexturesCarryTheirSizeInTexels) {
    GameObject& o = Rect(canvas_, "Pattern", {300, 120});
    // The object's scale of 2 and the half-size screen's 0.5 cancel out, so the quad is 300 x 120
    // pixels.
    o.transform().SetLocalScale({2, 2, 1});
    Image& image = AddImage(o);
    image.texture = "Textures/Pattern";
    image.drawMode = engine::ImageDrawMode::Tiled;
    const auto& q = Build(540, 960);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].kind, UiQuadKind::TiledTexture);
    // The uv count texels rather than running from 0 to 1, so a repeat can be worked out from
    // them; v again falls from the bottom to the top.
    EXPECT_EQ(q[0].uvMin, glm::vec2(0, 120));
    EXPECT_EQ(q[0].uvMax, glm::vec2(300, 0));
    EXPECT_EQ(q[0].max - q[0].min, glm::vec2(300, 120));
}

TEST_F(UiDrawListTest, IconsKeepTheirShapeSquareAndSitOnTheirPlate) {
    Image& wide = AddImage(Rect(canvas_, "Button", {600, 100}));
    wide.icon = "sound";
    // The plate is a quad of its own, drawn before the icon, so this image adds two and the plain
    // one below adds one.
    wide.plateColor = {1, 1, 1, 0.2f};
    wide.cornerRadius = 80.0f;
    wide.iconAlign = engine::ImageIconAlign::Left;
    Image& plain = AddImage(Rect(canvas_, "Plain", {100, 300}, {0, 500}));
    plain.icon = "glow";
    const auto& q = Build();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].kind, UiQuadKind::Solid);
    EXPECT_FLOAT_EQ(q[0].radius, 50.0f);  // at most half the shorter side
    EXPECT_FLOAT_EQ(q[0].color.a, 0.2f);
    EXPECT_EQ(q[1].kind, UiQuadKind::Icon);
    EXPECT_EQ(q[1].icon, UiIcon::SoundOn);
    // On its plate the icon takes 0.62 of the shorter side, 100.
    EXPECT_FLOAT_EQ(q[1].max.x - q[1].min.x, 62.0f);
    // The button starts at x 240 and y 910, and (100 - 62) / 2 = 19 is left on both sides of the
    // icon's corner.
    EXPECT_FLOAT_EQ(q[1].min.x - 240.0f, q[1].min.y - 910.0f);  // same margin left and below
    EXPECT_EQ(q[2].kind, UiQuadKind::SoftIcon);
    // In a rectangle of 100 x 300 the icon takes the shorter side for both lengths instead of
    // being stretched.
    EXPECT_EQ(q[2].max - q[2].min, glm::vec2(100, 100));
}

TEST_F(UiDrawListTest, CountsUnknownIconsAndDrawsOnlyTheirPlate) {
    Image& image = AddImage(Rect(canvas_, "Odd", {100, 100}));
    image.icon = "no such icon";
    // No plate colour is set here, so an unknown name leaves nothing to draw, and only the counter
    // tells of it.
    EXPECT_TRUE(Build().empty());
    EXPECT_EQ(list_.stats().unknownIcons, 1);
}

TEST_F(UiDrawListTest, TurnedObjectsTurnTheirPiecesAboutTheirPivot) {
    GameObject& rays = Rect(canvas_, "Rotate", {200, 200}, {100, 0});
    // The angles are given in degrees, while the quad's rotation below is in radians.
    rays.transform().SetLocalEulerAngles({0, 0, 90});
    AddImage(rays).icon = "rays";
    AddImage(Rect(rays, "Child", {50, 50}));
    const auto& q = Build();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_NEAR(q[0].rotation, glm::radians(90.0f), 1e-4f);
    EXPECT_EQ(q[0].pivot, glm::vec2(640, 960));
    // The child sits on its parent's centre, so its pivot lands on the same point.
    EXPECT_EQ(q[1].pivot, glm::vec2(640, 960));
}

struct TextCase {
    const char* name;
    const char* text;
    engine::TextAlignment alignment;
    glm::vec2 box;
    int lines;
    // Worked out from the centre at 540: three letters are 60 wide, so in a box of 200 they start
    // at 440 on the left, at 540 - 30 = 510 centred, and at 640 - 60 = 580 on the right.
    float firstGlyphX;  // left edge of the first glyph
    float glyphHeight;  // font scale × 10 baked pixels
};

class UiDrawListText : public UiDrawListTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(UiDrawListText, LaysOutLinesInTheirRectangle) {
    const TextCase& c = GetParam();
    // Font size 24 over 12 baked pixels: each character 20 canvas units wide.
    auto& label = Rect(canvas_, "Label", c.box).AddComponent<TextLabel>();
    label.SetText(c.text);
    label.fontSize = 24.0f;
    label.alignment = c.alignment;
    const auto& q = Build();
    ASSERT_FALSE(q.empty());
    EXPECT_FLOAT_EQ(q[0].min.x, c.firstGlyphX);
    EXPECT_FLOAT_EQ(q[0].max.y - q[0].min.y, c.glyphHeight);
    float lowest = q[0].min.y, highest = q[0].max.y;
    int rows = 1;
    for (size_t i = 1; i < q.size(); ++i) {
        // Glyph boxes share one height, so a lower edge that drops by more than a unit means a new
        // line; the slack keeps rounding from counting as one.
        if (q[i].min.y < q[i - 1].min.y - 1.0f)
            ++rows;
        lowest = std::min(lowest, q[i].min.y);
        highest = std::max(highest, q[i].max.y);
    }
    EXPECT_EQ(rows, c.lines);
    // Every glyph stays inside the label's rectangle.
    for (const UiQuad& g : q) {
        // The label is centred on 540, 960, so half the box either way gives its edges, with a
        // little slack for float rounding.
        EXPECT_GE(g.min.x, 540.0f - c.box.x * 0.5f - 1e-3f) << c.name;
        EXPECT_LE(g.max.x, 540.0f + c.box.x * 0.5f + 1e-3f) << c.name;
    }
    EXPECT_GE(lowest, 960.0f - c.box.y * 0.5f - 1e-3f);
    EXPECT_LE(highest, 960.0f + c.box.y * 0.5f + 1e-3f);
}

// The shrunk word is 8 * 20 * 0.6 = 96 wide, so it starts at 540 - 48 = 492 with boxes 20 * 0.6 =
// 12 high.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UiDrawListText,
    ::testing::Values(
        TextCase{"Left", "abc", engine::TextAlignment::Left, {200, 40}, 1, 440.0f, 20.0f},
        TextCase{"Centre", "abc", engine::TextAlignment::Center, {200, 40}, 1, 510.0f, 20.0f},
        TextCase{"Right", "abc", engine::TextAlignment::Right, {200, 40}, 1, 580.0f, 20.0f},
        // "abc de" is 120 wide: "abc" on one line and "de" centred on the next.
        TextCase{"Wraps", "abc de", engine::TextAlignment::Center, {100, 80}, 2, 510.0f, 20.0f},
        TextCase{"BreakLine", "ab\ncd", engine::TextAlignment::Left, {200, 80}, 2, 440.0f, 20.0f},
        // One word of 160 in 100: shrunk, to the smallest step that fits (0.6).
        TextCase{
            "Shrinks", "abcdefgh", engine::TextAlignment::Center, {100, 40}, 1, 492.0f, 12.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawListTest, TextShadowGoesUnderTheText) {
    list_.textShadow = true;
    auto& label = Rect(canvas_, "Label", {200, 50}).AddComponent<TextLabel>();
    label.SetText("ab c");
    const auto& q = Build();
    // Three visible letters, since the space makes no quad, each drawn twice: the three shadows
    // first, then the text. So the first quad is the shadow of the fourth.
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0].color, glm::vec4(0, 0, 0, 0.35f));
    EXPECT_EQ(q[3].color, glm::vec4(1.0f));
    EXPECT_GT(q[0].min.x, q[3].min.x);
    // y runs up, so a smaller one means that the shadow falls below its letter as well as to the
    // right.
    EXPECT_LT(q[0].min.y, q[3].min.y);
}

TEST_F(UiDrawListTest, RebuildingReusesTheSameStorage) {
    for (int i = 0; i < 50; ++i) {
        AddImage(Rect(canvas_, "Item", {10, 10}, {static_cast<float>(i * 12), 0}));
        Rect(canvas_, "Count", {100, 40}).AddComponent<TextLabel>().SetText("1,234,567");
    }
    // The first build may still grow the storage, so the pointer and the capacity are taken after
    // it.
    const UiQuad* before = Build().data();
    const size_t capacity = list_.quads().capacity();
    for (int frame = 0; frame < 3; ++frame) {
        // The picture has not changed, so nothing needs more room. A Clear that gave the memory
        // back, or a new vector a frame, would show up as another address or capacity.
        EXPECT_EQ(Build().data(), before);
        EXPECT_EQ(list_.quads().capacity(), capacity);
    }
}

// Walks objects and arrays to any depth and adds to out without emptying it, so one list can
// gather many files. A name used twice is listed twice.
void CollectIcons(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        // The type check comes first because get would throw on an icon that is not a string.
        if (auto it = j.find("icon"); it != j.end() && it->is_string())
            out.push_back(it->get<std::string>());
        // Visits the icon entry too, but a string is neither object nor array, so the walk ends
        // there.
        for (const auto& [key, value] : j.items())
            CollectIcons(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j)
            CollectIcons(value, out);
    }
}

TEST(UiIconAtlasTest, EveryIconALayoutNamesExists) {
    std::vector<std::string> names;
    // The macro has to be a string literal, as it is joined to the folder name at compile time.
    // Subfolders are searched as well.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(QB_TEST_ASSETS_DIR "/Prefabs")) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        // A file that is not valid JSON makes parse throw, which fails the test.
        CollectIcons(nlohmann::json::parse(in), names);
    }
    // With no names found, the loop below would pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        EXPECT_NE(UiIconAtlas::Find(name), UiIcon::None) << name;
}

TEST(UiIconAtlasTest, EveryIconHasAShapeThatStaysInsideItsCell) {
    for (size_t i = 0; i < UiIconAtlas::NameCount(); ++i) {
        // Goes from index to name to icon, so the lookup by name is used for each entry too.
        const UiIcon icon = UiIconAtlas::Find(UiIconAtlas::NameAt(i));
        float inside = 0.0f, rim = 0.0f;
        constexpr int kSteps = 64;
        for (int y = 0; y < kSteps; ++y) {
            for (int x = 0; x < kSteps; ++x) {
                // Samples the middle of each step over a square from -1 to 1: the first lies at
                // -0.984, the last at 0.984.
                const glm::vec2 p{(x + 0.5f) / kSteps * 2.0f - 1.0f,
                                  (y + 0.5f) / kSteps * 2.0f - 1.0f};
                const float v = UiIconAtlas::Value(icon, p);
                if (v > 0.5f)
                    inside += 1.0f;
                // Only the outermost ring of samples passes 0.96, as the next one lies at 0.953.
                // The highest value found there is kept.
                if (std::max(std::abs(p.x), std::abs(p.y)) > 0.96f)
                    rim = std::max(rim, v);
            }
        }
        // Of 4096 samples, at least 164 must be inside, so no icon is blank, and at most 3686, so
        // none is a filled square.
        const float share = inside / (kSteps * kSteps);
        EXPECT_GT(share, 0.04f) << UiIconAtlas::NameAt(i);
        EXPECT_LT(share, 0.9f) << UiIconAtlas::NameAt(i);
        // The field fades out before the cell's edge, so neighbours never bleed in.
        EXPECT_LT(rim, 0.05f) << UiIconAtlas::NameAt(i);
    }
}

TEST(UiIconAtlasTest, CellsTileTheAtlasWithoutOverlap) {
    const glm::vec4 a = UiIconAtlas::CellUv(UiIcon::Coin);
    const glm::vec4 b = UiIconAtlas::CellUv(static_cast<UiIcon>(UiIconAtlas::kColumns + 1));
    EXPECT_FLOAT_EQ(a.z - a.x, static_cast<float>(UiIconAtlas::kCell) / UiIconAtlas::kWidth);
    EXPECT_GT(a.y, a.w);  // bottom below top: rows run downward
    // The top of the second cell is the bottom of the first, so it lies in the next row with no
    // gap or overlap.
    EXPECT_FLOAT_EQ(b.w, a.y);
    // The atlas has four values a pixel. Casting the width first makes the whole product a size_t.
    EXPECT_EQ(UiIconAtlas::Rasterize().size(),
              static_cast<size_t>(UiIconAtlas::kWidth) * UiIconAtlas::kHeight * 4);
}

}  // namespace

struct MirrorCase {
    const char* name;
    glm::vec2 scale;
    // Whether the two ends of the uv swap along that axis.
    bool flipsX, flipsY;
};

// The unnamed namespace is closed above, but its names stay visible for the rest of the file, so
// the fixture can still be the base here.
class UiDrawListMirror : public UiDrawListTest, public ::testing::WithParamInterface<MirrorCase> {};

// An arrow turned upside down by a negative scale must point down, not just sit in the same
// rectangle: the picture's coordinates run the other way along each mirrored axis.
TEST_P(UiDrawListMirror, NegativeScalesMirrorIconsAndTextures) {
    const MirrorCase& c = GetParam();
    GameObject& icon = Rect(canvas_, "Arrow", {100.0f, 100.0f}, {-200.0f, 0.0f});
    AddImage(icon).icon = "arrow up";
    GameObject& picture = Rect(canvas_, "Picture", {100.0f, 100.0f}, {200.0f, 0.0f});
    AddImage(picture).texture = "Textures/Some";
    // A copy, because the second Build refills the storage that the returned reference points to.
    const std::vector<UiQuad> upright = Build();
    ASSERT_EQ(upright.size(), 2u);
    // The same objects are scaled in place, so both builds list the icon first and the picture
    // second and can be compared by index.
    icon.transform().SetLocalScale({c.scale.x, c.scale.y, 1.0f});
    picture.transform().SetLocalScale({c.scale.x, c.scale.y, 1.0f});
    const std::vector<UiQuad> mirrored = Build();
    ASSERT_EQ(mirrored.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const UiQuad& a = upright[i];
        const UiQuad& b = mirrored[i];
        // A negative scale must not swap the quad's corners: min stays below max, and only the uv
        // carry the mirroring.
        EXPECT_LT(b.min.x, b.max.x);
        EXPECT_LT(b.min.y, b.max.y);
        EXPECT_FLOAT_EQ(b.max.x - b.min.x, (a.max.x - a.min.x) * std::abs(c.scale.x));
        EXPECT_FLOAT_EQ(b.uvMin.x, c.flipsX ? a.uvMax.x : a.uvMin.x);
        EXPECT_FLOAT_EQ(b.uvMax.x, c.flipsX ? a.uvMin.x : a.uvMax.x);
        // Upside down, the lower edge takes the v that the upper edge had before.
        EXPECT_FLOAT_EQ(b.uvMin.y, c.flipsY ? a.uvMax.y : a.uvMin.y);
        EXPECT_FLOAT_EQ(b.uvMax.y, c.flipsY ? a.uvMin.y : a.uvMax.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, UiDrawListMirror,
                         ::testing::Values(MirrorCase{"Upright", {1.0f, 1.0f}, false, false},
                                           MirrorCase{"UpsideDown", {1.0f, -1.0f}, false, true},
                                           MirrorCase{"LeftRight", {-1.0f, 1.0f}, true, false},
                                           MirrorCase{"Both", {-1.0f, -1.0f}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A name too long for its row stays at its size on one line and ends with "..." inside the
// rectangle; one that fits is drawn whole.
TEST_F(UiDrawListTest, EllipsisLabelsEndWithDotsWhereTheRoomEnds) {
    const struct {
        const char* text;
        // The row holds six characters of 10 units. Ten letters become three and three dots, six
        // quads; five letters fit whole; "AB " with three dots also fills the row, but the space
        // draws nothing, so five quads are left.
        size_t glyphs;
    } kCases[] = {{"ABCDEFGHIJ", 6}, {"ABCDE", 5}, {"AB DEFGHIJ", 5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        GameObject& o = Rect(canvas_, "Name", {60.0f, 40.0f});
        auto& label = o.AddComponent<TextLabel>();
        // Size 12 over 12 baked pixels is a scale of 1, so glyph boxes keep their baked height of
        // 10.
        label.fontSize = 12.0f;
        label.overflow = engine::TextOverflow::Ellipsis;
        label.SetText(c.text);
        const std::vector<UiQuad> quads = Build();
        ASSERT_EQ(quads.size(), c.glyphs);
        // The rectangle is in canvas units and the quads are in pixels; they can be compared
        // because the default build has a scale of 1.
        const engine::UIRect r = engine::RectTransform::CanvasRect(o);
        for (const UiQuad& q : quads) {
            EXPECT_GE(q.min.x, r.min.x - 0.01f);
            EXPECT_LE(q.max.x, r.max.x + 0.01f);
            EXPECT_FLOAT_EQ(q.max.y - q.min.y, 10.0f);  // never shrunk
        }
        // The object stays on the canvas, so it is turned off to keep its glyphs out of the next
        // case's count.
        o.SetActive(false);
    }
}

/*
 * Flattens a canvas's object tree into quads in viewport pixels, with parents ahead of children,
 * plates ahead of icons and shadows ahead of text. AddCanvas sets up scale, offset and clip; Walk
 * then hands rectangle, alpha and turn down as arguments, while the clip, the fill rectangle and
 * the source object travel in members. AddImage, AddIcon and AddText build the quads and pass them
 * to Push, which cuts them and drops empty ones. AddCanvas only appends, so a new picture starts
 * with Clear.
 */
#include "engine/ui/UiDrawList.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiFontMetrics.h"

namespace engine {

namespace {

// Stands for no limit, both as a line width and as the edge of the fill rectangle.
constexpr float kNoCut = std::numeric_limits<float>::max();
// How much of a plate's height the icon on it takes.
constexpr float kIconOnPlate = 0.62f;
// Shadow offset and strength of text, as fractions of the font size and the text's alpha.
constexpr float kShadowOffset = 0.045f;
constexpr float kShadowAlpha = 0.35f;
// Tried in this order, so the values must keep falling for the first fit to be the largest.
constexpr float kShrinkSteps[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, UiDrawList::kMinTextShrink};

// Swaps the picture's coordinates along each mirrored axis.
void Mirror(UiQuad& q, glm::bvec2 mirror) {
    if (mirror.x)
        std::swap(q.uvMin.x, q.uvMax.x);
    if (mirror.y)
        std::swap(q.uvMin.y, q.uvMax.y);
}

// True for the second and later bytes of a UTF-8 character, so byte loops that skip them see each
// character once. In C3 A9 only A9 matches.
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The turn of an object about its z axis; UI objects turn only about z.
float LocalTurn(const GameObject& object) {
    const glm::quat& q = object.transform().localRotation();
    // A tiny turn becomes exactly zero because later code compares with 0.0f to pick the upright
    // path. Otherwise z is sin(a/2) and w is cos(a/2), so equal values give a quarter turn.
    if (std::abs(q.z) < 1e-6f)
        return 0.0f;
    return 2.0f * std::atan2(q.z, q.w);
}

}  // namespace

UiDrawList::UiDrawList() {
    quads_.reserve(kReservedQuads);
}

void UiDrawList::Clear() {
    quads_.clear();
    stats_ = {};
}

// Returns the bottom quad when it is a flat colour over the whole viewport. Alpha plays no part,
// so a see-through fill is returned too. The pointer goes stale once the list is cleared or grows.
const UiQuad* UiDrawList::ScreenFill() const {
    if (quads_.empty())
        return nullptr;
    const UiQuad& q = quads_.front();
    const bool flat = q.kind == UiQuadKind::Solid && q.radius <= 0.0f && q.radialFill >= 1.0f &&
                      q.rotation == 0.0f;
    const bool whole = q.min.x <= clipMin_.x && q.min.y <= clipMin_.y && q.max.x >= clipMax_.x &&
                       q.max.y >= clipMax_.y;
    return flat && whole ? &q : nullptr;
}

void UiDrawList::AddCanvas(const GameObject& canvas, int viewportWidth, int viewportHeight,
                           const ScreenInsets& safe) {
    const CanvasFit fit = Canvas::Fit(viewportWidth, viewportHeight, safe);
    scale_ = fit.scale;
    offset_ = fit.offset;
    // Only the viewport's edges cut: a picture may reach past the safe area to the edge.
    clipMin_ = glm::vec2(0.0f);
    clipMax_ = glm::vec2(static_cast<float>(std::max(viewportWidth, 1)),
                         static_cast<float>(std::max(viewportHeight, 1)));
    UIRect root;
    root.max = fit.size;
    // Walk needs root_ and fit_ for each object, so both are set before it starts.
    root_ = &canvas;
    fit_ = fit;
    Walk(canvas, root, 1.0f, 0.0f, glm::vec2(0.0f));
    root_ = nullptr;
}

void UiDrawList::Walk(const GameObject& object, const UIRect& parentRect, float parentAlpha,
                      float parentRotation, glm::vec2 parentPivot) {
    if (!object.activeSelf() || object.isDestroyed())
        return;
    // The canvas itself spans the viewport's fit, whatever the device's screen says.
    const UIRect rect =
        &object == root_ ? parentRect : RectTransform::ChildRect(parentRect, object);
    float alpha = parentAlpha;
    float rotation = parentRotation;
    glm::vec2 pivot = parentPivot;
    const RectTransform* rt = nullptr;
    // A separate pass ahead of drawing: a CanvasGroup or RectTransform may come after the Image it
    // affects in the component order.
    for (size_t k = 0; k < object.componentCount(); ++k) {
        const Component& c = object.component(k);
        if (const auto* group = dynamic_cast<const CanvasGroup*>(&c); group && c.enabled())
            alpha *= group->alpha;
        else if (const auto* r = dynamic_cast<const RectTransform*>(&c))
            rt = r;
    }
    // Nothing under a transparent group can show.
    if (alpha <= 0.0f)
        return;
    // An object without a turn of its own keeps the inherited angle and pivot, so a turned subtree
    // moves as one piece about one point.
    if (const float turn = LocalTurn(object); turn != 0.0f) {
        rotation += turn;
        pivot = ToPixels(rect.min + rect.size() * (rt ? rt->pivot : glm::vec2(0.5f)));
    }
    // Own pieces go in before the children, which therefore lie on top, and before the mask is
    // applied, so a mask does not cut its own object's image.
    for (size_t k = 0; k < object.componentCount(); ++k) {
        const Component& c = object.component(k);
        if (!c.enabled())
            continue;
        source_ = &object;
        // A piece across the whole canvas also covers a landscape column's sides.
        if (const auto* image = dynamic_cast<const Image*>(&c))
            AddImage(*image, fit_.Reach(rect), alpha, rotation, pivot);
        else if (const auto* label = dynamic_cast<const TextLabel*>(&c))
            AddText(*label, rect, alpha, rotation, pivot);
    }
    // A mask cuts everything under it to its rectangle.
    const glm::vec2 outerMin = clipMin_, outerMax = clipMax_;
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
        const UIRect window = fit_.Reach(rect);
        // Intersects with the outer clip, so nested masks can only narrow it: 0..100 with a window
        // of 50..150 leaves 50..100. Windows that do not meet leave min above max, and Push then
        // drops upright quads.
        clipMin_ = glm::max(clipMin_, ToPixels(window.min));
        clipMax_ = glm::min(clipMax_, ToPixels(window.max));
    }
    for (size_t i = 0; i < object.childCount(); ++i)
        Walk(object.child(i), rect, alpha, rotation, pivot);
    // Put back so that this object's siblings are cut only by the masks above them.
    clipMin_ = outerMin;
    clipMax_ = outerMax;
}

void UiDrawList::AddImage(const Image& image, const UIRect& rect, float alpha, float rotation,
                          glm::vec2 pivot) {
    // Counted ahead of the early returns, so images that add no quad are included.
    ++stats_.images;
    glm::vec4 color = image.color;
    color.a *= alpha;
    glm::vec4 plate = image.plateColor;
    plate.a *= alpha;
    // A texture wins over an icon, and a plate is drawn only behind an icon.
    const bool hasIcon = image.texture.empty() && !image.icon.empty();
    if (!hasIcon)
        plate.a = 0.0f;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if ((color.a <= 0.0f && plate.a <= 0.0f) || fill <= 0.0f)
        return;

    const glm::vec2 pmin = ToPixels(rect.min), pmax = ToPixels(rect.max);
    const glm::vec2 size = pmax - pmin, center = (pmin + pmax) * 0.5f;
    // Push cuts against this rectangle, so a straight fill trims picture, plate and icon alike:
    // from 100 to 300 at 0.25 it ends at 150. A radial fill leaves it whole and sends its fraction
    // along in the quad.
    fillMin_ = pmin;
    fillMax_ = pmax;
    float radial = 1.0f;
    switch (image.fillMethod) {
        case ImageFillMethod::Horizontal:
            fillMax_.x = pmin.x + size.x * fill;
            break;
        case ImageFillMethod::Vertical:
            fillMax_.y = pmin.y + size.y * fill;
            break;
        case ImageFillMethod::Radial:
            radial = fill;
            break;
    }

    UiQuad q;
    q.min = pmin;
    q.max = pmax;
    // Measured from the centre of the whole image. Push cuts these corners with the quad but
    // leaves halfSize alone, so a cut piece still knows its place in the full shape.
    q.localMin = pmin - center;
    q.localMax = pmax - center;
    q.halfSize = size * 0.5f;
    // At most half the shorter side: a 200 x 40 image with a radius of 50 gets 20.
    q.radius = std::min(image.cornerRadius * scale_ * std::abs(rect.scale.y),
                        std::min(q.halfSize.x, q.halfSize.y));
    q.radialFill = radial;
    q.rotation = rotation;
    q.pivot = pivot;
    q.color = color;

    // A negative scale mirrors the picture along that axis (the rectangle keeps min < max).
    const glm::bvec2 mirror{rect.scale.x < 0.0f, rect.scale.y < 0.0f};
    if (!image.texture.empty()) {
        q.texture = &image.texture;
        if (image.drawMode == ImageDrawMode::Tiled) {
            // One texel per canvas unit of the image's own size.
            const glm::vec2 units = rect.size() / glm::max(glm::abs(rect.scale), glm::vec2(1e-6f));
            // The rectangle's size includes its scale, so dividing that out keeps the tile count
            // steady under scaling: 300 wide at scale 1.5 gives u from 0 to 200.
            q.kind = UiQuadKind::TiledTexture;
            q.uvMin = {0.0f, units.y};
            q.uvMax = {units.x, 0.0f};
        } else {
            q.kind = UiQuadKind::Texture;
            // q.min is the bottom left, so v = 0 belongs to the top edge.
            q.uvMin = {0.0f, 1.0f};
            q.uvMax = {1.0f, 0.0f};
        }
        Mirror(q, mirror);
        Push(q);
        return;
    }
    if (!hasIcon) {
        q.kind = UiQuadKind::Solid;
        Push(q);
        return;
    }
    // Copying q gives the plate the same corners, radius, fill and turn as the image.
    if (plate.a > 0.0f) {
        UiQuad p = q;
        p.kind = UiQuadKind::Solid;
        p.color = plate;
        Push(p);
    }
    // An unknown name is only counted; the plate pushed above stays.
    const UiIcon icon = UiIconAtlas::Find(image.icon);
    if (icon == UiIcon::None) {
        ++stats_.unknownIcons;
        return;
    }
    if (color.a > 0.0f)
        AddIcon(image, icon, pmin, pmax, color, plate.a > 0.0f, radial, rotation, pivot, mirror);
}

void UiDrawList::AddIcon(const Image& image, UiIcon icon, glm::vec2 min, glm::vec2 max,
                         const glm::vec4& color, bool onPlate, float radial, float rotation,
                         glm::vec2 pivot, glm::bvec2 mirror) {
    const glm::vec2 size = max - min;
    // The shorter side, so icons stay square whatever the shape of the rectangle.
    const float cell = std::min(size.x, size.y);
    if (cell <= 0.0f)
        return;
    const glm::vec4 uv = UiIconAtlas::CellUv(icon);
    UiQuad q;
    q.kind = UiIconAtlas::Soft(icon) ? UiQuadKind::SoftIcon : UiQuadKind::Icon;
    q.icon = icon;
    q.uvMin = {uv.x, uv.y};
    q.uvMax = {uv.z, uv.w};
    Mirror(q, mirror);
    q.color = color;
    q.radialFill = radial;
    q.rotation = rotation;
    q.pivot = pivot;

    if (image.drawMode == ImageDrawMode::Tiled) {
        // Square cells along the long side; the fill cut trims the last one.
        const bool across = size.x >= size.y;
        const float length = across ? size.x : size.y;
        // 250 x 100 gives three cells. The small subtraction keeps 3.00001, a rounding error, from
        // making a fourth.
        const int count = std::min(static_cast<int>(std::ceil(length / cell - 1e-4f)), kMaxTiles);
        q.halfSize = glm::vec2(cell * 0.5f);
        for (int i = 0; i < count; ++i) {
            const float at = static_cast<float>(i) * cell;
            // y grows upward, so a tall strip starts at the top and steps down.
            q.min = across ? glm::vec2(min.x + at, min.y) : glm::vec2(min.x, max.y - at - cell);
            q.max = q.min + glm::vec2(cell);
            q.localMin = -q.halfSize;
            q.localMax = q.halfSize;
            Push(q);
        }
        return;
    }

    // On a 300 x 100 plate the side is 62 and the inset 19, so a left-aligned icon is centred 50
    // from the end.
    const float side = onPlate ? cell * kIconOnPlate : cell;
    // On a plate the icon keeps the same margin from the end as from the top and bottom.
    const float inset = (cell - side) * 0.5f;
    glm::vec2 c = (min + max) * 0.5f;
    if (image.iconAlign == ImageIconAlign::Left)
        c.x = min.x + inset + side * 0.5f;
    else if (image.iconAlign == ImageIconAlign::Right)
        c.x = max.x - inset - side * 0.5f;
    q.halfSize = glm::vec2(side * 0.5f);
    q.min = c - q.halfSize;
    q.max = c + q.halfSize;
    q.localMin = -q.halfSize;
    q.localMax = q.halfSize;
    Push(q);
}

// Fills lines_ with byte ranges and widths in unscaled font units, and returns their count, at
// least 1. With characters 10 wide and a limit of 50, "aa bb cc" becomes "aa bb" and "cc". Each
// call overwrites the previous lines.
int UiDrawList::WrapLines(const std::string& text, float maxWidth) {
    const UiFontMetrics& f = *font_;
    int n = 0;
    uint32_t start = 0;
    float width = 0.0f;
    uint32_t space = UINT32_MAX;
    float widthAtSpace = 0.0f;
    const auto size = static_cast<uint32_t>(text.size());
    for (uint32_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (Continuation(c))
            continue;
        // The last slot is kept for the line added after the loop, so no break is made once only
        // that one is left.
        if (c == '\n' && n < kMaxLines - 1) {
            lines_[n++] = {start, i, width, false};
            start = i + 1;
            width = 0.0f;
            space = UINT32_MAX;
            continue;
        }
        const float advance = f.Glyph(UiFontMetrics::CodepointAt(text, i)).advance;
        if (c == ' ') {
            // Remembers the width before the space, so a break here leaves the space out of
            // centring and right alignment. A word with no space before it on its line is never
            // split.
            space = i;
            widthAtSpace = width;
        } else if (width + advance > maxWidth && space != UINT32_MAX && n < kMaxLines - 1) {
            // Break at the last space; the word so far starts the next line.
            lines_[n++] = {start, space, widthAtSpace, false};
            // The width so far counted from the old start, so the part of the word already passed
            // is measured afresh.
            start = space + 1;
            width = f.Measure(std::string_view(text).substr(start, i - start));
            space = UINT32_MAX;
        }
        width += advance;
    }
    lines_[n++] = {start, size, width, false};
    return n;
}

void UiDrawList::AddText(const TextLabel& label, const UIRect& rect, float alpha, float rotation,
                         glm::vec2 pivot) {
    if (!font_ || !font_->usable() || label.text().empty())
        return;
    ++stats_.labels;
    glm::vec4 color = label.color;
    color.a *= alpha;
    if (color.a <= 0.0f)
        return;
    const UiFontMetrics& f = *font_;
    const std::string& text = label.text();
    const glm::vec2 pmin = ToPixels(rect.min), pmax = ToPixels(rect.max);
    const glm::vec2 box = pmax - pmin;
    // Pixels per font unit: size 36 at canvas scale 0.5 with a pixelHeight of 48 gives 0.375.
    const float full = label.fontSize * scale_ * std::abs(rect.scale.y) / f.pixelHeight;
    if (full <= 0.0f)
        return;

    // The largest size, from full down, at which the wrapped text fits its rectangle; or, for
    // a label that ends with "...", one line at full size cut where the room ends.
    float scale = full;
    int n = 0;
    float widest = 0.0f, height = 0.0f;
    const UiGlyph& dot = f.Glyph('.');
    if (label.overflow == TextOverflow::Ellipsis) {
        const auto size = static_cast<uint32_t>(text.size());
        lines_[0] = {0, size, f.Measure(text), false};
        n = 1;
        // The room is in font units to match Measure: 200 pixels at scale 0.5 are 400 units. The
        // test below forgives half a pixel of rounding.
        const float room = box.x > 0.0f ? box.x / scale : kNoCut;
        if (lines_[0].width > room + 0.5f / scale) {
            const float dots = 3.0f * dot.advance;
            float width = 0.0f;
            uint32_t cut = 0;
            for (uint32_t i = 0; i < size; ++i) {
                if (Continuation(text[i]))
                    continue;
                const float advance = f.Glyph(UiFontMetrics::CodepointAt(text, i)).advance;
                // Room for the dots is held back from the first character on. If not even one
                // character fits beside them, cut stays 0 and the label shows only dots.
                if (width + advance + dots > room)
                    break;
                width += advance;
                cut = i + 1;
                // Takes in the character's remaining bytes, so the cut never splits it.
                while (cut < size && Continuation(text[cut]))
                    ++cut;
            }
            // No space before the dots.
            while (cut > 0 && text[cut - 1] == ' ') {
                --cut;
                width -= f.Glyph(' ').advance;
            }
            lines_[0] = {0, cut, width + dots, true};
        }
        widest = lines_[0].width;
        height = (f.ascent + f.descent) * scale;
    }
    for (float step : kShrinkSteps) {
        if (label.overflow == TextOverflow::Ellipsis)
            break;
        // When no step fits, the values of the last one stay, and the text is drawn at that size
        // even if it sticks out.
        scale = full * step;
        n = WrapLines(text, box.x > 0.0f ? box.x / scale : kNoCut);
        widest = 0.0f;
        for (int i = 0; i < n; ++i)
            widest = std::max(widest, lines_[i].width);
        height = (f.ascent + f.descent + static_cast<float>(n - 1) * f.lineHeight) * scale;
        if ((box.x <= 0.0f || widest * scale <= box.x + 0.5f) &&
            (box.y <= 0.0f || height <= box.y + 0.5f))
            break;
    }

    // Lifts the fill cut left behind by an earlier image, which would otherwise trim this text.
    fillMin_ = glm::vec2(-kNoCut);
    fillMax_ = glm::vec2(kNoCut);
    // Centres the block of lines, then drops from its top by the ascent: a box 0..100 with height
    // 40 and ascent 30 puts the baseline at 50 + 20 - 30 = 40.
    const float firstBaseline = (pmin.y + pmax.y) * 0.5f + height * 0.5f - f.ascent * scale;
    const int passes = textShadow ? 2 : 1;
    // The whole shadow goes in before the face, so no letter's shadow falls on its neighbour.
    for (int pass = 0; pass < passes; ++pass) {
        const bool shadow = pass == 0 && textShadow;
        // Moves the shadow right and down. It follows the label's full font size, even when the
        // text has shrunk.
        const float shift = shadow ? label.fontSize * scale_ * kShadowOffset : 0.0f;
        UiQuad q;
        q.kind = UiQuadKind::Glyph;
        q.color = shadow ? glm::vec4(0.0f, 0.0f, 0.0f, color.a * kShadowAlpha) : color;
        q.rotation = rotation;
        q.pivot = pivot;
        for (int li = 0; li < n; ++li) {
            const Line& line = lines_[li];
            float pen = pmin.x;
            if (label.alignment == TextAlignment::Center)
                pen = (pmin.x + pmax.x - line.width * scale) * 0.5f;
            else if (label.alignment == TextAlignment::Right)
                pen = pmax.x - line.width * scale;
            pen += shift;
            const float baseline =
                firstBaseline - static_cast<float>(li) * f.lineHeight * scale - shift;
            // A glyph's quad at the pen (none for a glyph without a box), then the advance.
            auto glyph = [&](const UiGlyph& g) {
                if (g.x1 > g.x0 && g.y1 > g.y0) {
                    // Glyph boxes count y downward from the baseline: y0 = -20 and y1 = 5 at scale
                    // 1 over a baseline of 100 give a quad from 95 to 120.
                    q.min = {pen + g.x0 * scale, baseline - g.y1 * scale};
                    q.max = {pen + g.x1 * scale, baseline - g.y0 * scale};
                    q.uvMin = {g.s0, g.t1};
                    q.uvMax = {g.s1, g.t0};
                    q.halfSize = (q.max - q.min) * 0.5f;
                    q.localMin = -q.halfSize;
                    q.localMax = q.halfSize;
                    Push(q);
                }
                pen += g.advance * scale;
            };
            for (uint32_t i = line.begin; i < line.end; ++i) {
                const char c = text[i];
                if (Continuation(c))
                    continue;
                glyph(f.Glyph(UiFontMetrics::CodepointAt(text, i)));
            }
            if (line.ellipsis) {
                for (int d = 0; d < 3; ++d)
                    glyph(dot);
            }
        }
    }
}

void UiDrawList::Push(UiQuad q) {
    q.source = source_;
    glm::vec2 lo = glm::max(q.min, fillMin_), hi = glm::min(q.max, fillMax_);
    // The clip is upright on the screen, while a turned quad's corners are those before its turn,
    // so the two cannot be compared directly. The fill cut applies to both, since it turns with
    // the quad.
    if (q.rotation == 0.0f) {
        lo = glm::max(lo, clipMin_);
        hi = glm::min(hi, clipMax_);
    }
    if (lo.x >= hi.x || lo.y >= hi.y)
        return;
    if (lo != q.min || hi != q.max) {
        // The span cannot be zero, as the test above left lo below hi. Cutting 0..100 at 25 moves
        // u from 0..1 to 0.25..1, and a mirrored 1..0 to 0.75..0. The old ends are copied first
        // because each mix needs both.
        const glm::vec2 span = q.max - q.min;
        const glm::vec2 t0 = (lo - q.min) / span, t1 = (hi - q.min) / span;
        const glm::vec2 uv0 = q.uvMin, uv1 = q.uvMax, l0 = q.localMin, l1 = q.localMax;
        q.uvMin = glm::mix(uv0, uv1, t0);
        q.uvMax = glm::mix(uv0, uv1, t1);
        q.localMin = glm::mix(l0, l1, t0);
        q.localMax = glm::mix(l0, l1, t1);
        q.min = lo;
        q.max = hi;
    }
    quads_.push_back(q);
}

}  // namespace engine

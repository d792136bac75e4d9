/*
 * Draws the icon atlas from formulas and maps layout names to icons and icons to atlas cells. Most
 * icons are signed distances, negative inside and positive outside, built from a few primitives
 * joined by Union and Cut; rays and glow are plain coverage instead. Rasterize samples Value at
 * every pixel centre of each icon's cell, and Value picks between the two kinds. CellUv has to use
 * the same cell layout as Rasterize, or quads would show the wrong picture. Shapes are written
 * with y up, while atlas rows run downward.
 */
#include "engine/ui/UiIconAtlas.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
// Shapes are drawn in a -1..1 box; this much of the cell holds it, the rest leaves room for
// the field to fade out before the cell's edge.
constexpr float kShapeScale = 0.78f;

// One row of the lookup table; the name views string literals, so it stays valid for the whole
// run.
struct NamedIcon {
    std::string_view name;
    UiIcon icon;
};

// Layout names; several names may share one shape.
constexpr NamedIcon kNames[] = {
    {"coin", UiIcon::Coin},
    {"music note", UiIcon::MusicNote},
    {"lock", UiIcon::Lock},
    {"select mark", UiIcon::SelectMark},
    {"clock", UiIcon::Clock},
    {"video", UiIcon::Video},
    {"camera", UiIcon::Camera},
    {"arrow up", UiIcon::ArrowUp},
    {"arrow down", UiIcon::ArrowDown},
    {"arrow left", UiIcon::ArrowLeft},
    {"arrow right", UiIcon::ArrowRight},
    {"settings gear", UiIcon::SettingsGear},
    {"back arrow", UiIcon::BackArrow},
    {"sound", UiIcon::SoundOn},
    {"sound on", UiIcon::SoundOn},
    {"sound off", UiIcon::SoundOff},
    {"share", UiIcon::Share},
    {"home", UiIcon::Home},
    {"trophy", UiIcon::Trophy},
    {"leaderboard", UiIcon::Leaderboard},
    {"star", UiIcon::Star},
    {"play", UiIcon::Play},
    {"close", UiIcon::Close},
    {"check", UiIcon::Check},
    {"gift", UiIcon::Gift},
    {"bell", UiIcon::Bell},
    {"circle", UiIcon::Circle},
    {"rays", UiIcon::Rays},
    {"glow", UiIcon::Glow},
    // The share targets get plain shapes of our own: a letter, a bird, a chat bubble.
    {"facebook", UiIcon::LetterF},
    {"twitter", UiIcon::Bird},
    {"whatsapp", UiIcon::ChatBubble},
    {"bag", UiIcon::Bag},
    {"globe", UiIcon::Globe},
    {"heart", UiIcon::Heart},
    {"exit", UiIcon::Exit},
    {"medal", UiIcon::Star},
    {"licence", UiIcon::Check},
    {"face", UiIcon::Face},
    {"flag", UiIcon::Flag},
    {"pattern", UiIcon::Pattern},
    {"pole", UiIcon::Pole},
    {"cube", UiIcon::Cube},
    {"bell off", UiIcon::BellOff},
};

// Distance primitives, all in cell space.
float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}
// The distance to the circle's line, less half the stroke: the band is 2 * halfWidth thick and
// centred on r.
float Ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) {
    return std::abs(glm::length(p - c) - r) - halfWidth;
}
// The box is shrunk by `round` and the distance then reduced by it, so corners round off while the
// outer size stays `half`. With half 0.5 and round 0.1, a point 0.6 right of the centre has d.x =
// 0.2 and ends at 0.1, just as for a square corner. `round` must not exceed the smaller half size.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round = 0.0f) {
    const glm::vec2 d = glm::abs(p - c) - half + glm::vec2(round);
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
// A stroke with round ends. Clamping h keeps the nearest point between a and b; the two must
// differ, since their squared distance is the divisor.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}
// A closed polygon of any winding: the distance to its nearest edge, negative inside.
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> pts) {
    const glm::vec2* v = pts.begin();
    const size_t n = pts.size();
    // Holds the squared distance until the end, so one square root serves all the edges.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    // j trails i and starts at the last point, which closes the outline without repeating the
    // first one. Neighbouring points must differ, or the projection divides by zero.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Even-odd test: each edge crossed by a ray going right from p flips `inside`. A
        // horizontal edge fails the first condition, so the division by its zero height is not
        // reached.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}
// Turns the sample point clockwise, which makes a shape evaluated at the result appear turned
// counter-clockwise by the same angle.
glm::vec2 Rotate(glm::vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
// The nearer surface wins, so a point inside either shape is inside the result.
float Union(float a, float b) {
    return std::min(a, b);
}
// Removes b from a. The order of arguments matters, and anything joined on afterwards is not
// affected by the cut.
float Cut(float a, float b) {
    return std::max(a, -b);
}

// The stem reaches up to y = 0.12 and the head starts at 0.08, so they overlap without a seam. The
// other three arrow directions reuse this shape with swapped or negated coordinates.
float ArrowUp(glm::vec2 p) {
    return Union(Polygon(p, {{0.0f, 0.82f}, {-0.7f, 0.08f}, {0.7f, 0.08f}}),
                 Box(p, {0.0f, -0.35f}, {0.22f, 0.47f}, 0.04f));
}

float Speaker(glm::vec2 p) {
    return Union(
        Box(p, {-0.55f, 0.0f}, {0.17f, 0.24f}, 0.04f),
        Polygon(p, {{-0.45f, 0.24f}, {-0.05f, 0.62f}, {-0.05f, -0.62f}, {-0.45f, -0.24f}}));
}

float Gear(glm::vec2 p) {
    constexpr int kTeeth = 8;
    const float sector = 2.0f * kPi / kTeeth;
    const float a = std::atan2(p.y, p.x);
    // Folds the plane onto one tooth: a point at 50 degrees snaps to 45 and is turned back to 5,
    // where the single box on the x axis stands for all eight teeth. The sector divides the full
    // circle evenly, so the jump of atan2 at 180 degrees leaves no seam.
    const float snapped = std::round(a / sector) * sector;
    const glm::vec2 q = Rotate(p, snapped);
    const float body =
        Union(Circle(p, {0.0f, 0.0f}, 0.6f), Box(q, {0.7f, 0.0f}, {0.17f, 0.15f}, 0.04f));
    return Cut(body, Circle(p, {0.0f, 0.0f}, 0.26f));
}

// Ten points, 36 degrees apart from the top, alternate between the outer and inner radius. The
// shift of 0.06 down balances the figure: the top tip lies at 0.84 and the lowest tips near -0.79.
// Subtracting 0.02 at the end grows the outline and rounds its tips.
float Star(glm::vec2 p) {
    glm::vec2 v[10];
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 0.9f : 0.38f;
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        v[i] = {r * std::cos(a), r * std::sin(a) - 0.06f};
    }
    return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}) - 0.02f;
}

// The signed distance of an icon in its own -1..1 box, y up. Cases build up solids first and cut
// afterwards, and parts that must survive a cut are joined after it.
float Shape(UiIcon icon, glm::vec2 p) {
    switch (icon) {
        case UiIcon::Coin: {
            // A rim and a raised face: a ring cut between them reads as a coin at any size.
            return Cut(Circle(p, {0.0f, 0.0f}, 0.88f), Ring(p, {0.0f, 0.0f}, 0.66f, 0.07f));
        }
        case UiIcon::MusicNote: {
            const glm::vec2 h1{-0.42f, -0.52f}, h2{0.42f, -0.36f};
            // Stretching y by 1.3 before measuring flattens the note head to a half height of
            // about 0.19, tilted by 0.4 radians. The stretch is uneven, so the distance is only
            // approximate away from the outline.
            float d = Circle(Rotate(p - h1, 0.4f) * glm::vec2(1.0f, 1.3f), {0.0f, 0.0f}, 0.25f);
            d = Union(d, Circle(Rotate(p - h2, 0.4f) * glm::vec2(1.0f, 1.3f), {0.0f, 0.0f}, 0.25f));
            // The stems' outer sides, -0.2 - 0.055 and 0.64 + 0.055, line up with the beam's ends
            // at -0.255 and 0.695.
            d = Union(d, Box(p, {-0.2f, 0.02f}, {0.055f, 0.56f}));
            d = Union(d, Box(p, {0.64f, 0.18f}, {0.055f, 0.56f}));
            return Union(
                d,
                Polygon(p, {{-0.255f, 0.58f}, {0.695f, 0.74f}, {0.695f, 0.5f}, {-0.255f, 0.34f}}));
        }
        case UiIcon::Lock: {
            float d = Box(p, {0.0f, -0.3f}, {0.62f, 0.5f}, 0.1f);
            float shackle = Ring(p, {0.0f, 0.22f}, 0.36f, 0.09f);
            // Keeps only the half of the ring above y = 0.22. The two short boxes then carry it
            // down into the body, whose top is at 0.2.
            shackle = std::max(shackle, -(p.y - 0.22f));
            shackle = Union(shackle, Box(p, {-0.36f, 0.15f}, {0.09f, 0.12f}));
            shackle = Union(shackle, Box(p, {0.36f, 0.15f}, {0.09f, 0.12f}));
            d = Union(d, shackle);
            // The keyhole is cut last, from the joined shape: a round hole with a slot below it.
            d = Cut(d, Circle(p, {0.0f, -0.22f}, 0.12f));
            return Cut(d, Box(p, {0.0f, -0.42f}, {0.05f, 0.16f}));
        }
        case UiIcon::SelectMark:
            // A solid disc with the tick left open, so whatever lies behind the icon shows through
            // the mark.
            return Cut(Circle(p, {0.0f, 0.0f}, 0.85f),
                       Union(Segment(p, {-0.42f, 0.02f}, {-0.12f, -0.3f}, 0.1f),
                             Segment(p, {-0.12f, -0.3f}, {0.45f, 0.36f}, 0.1f)));
        case UiIcon::Clock: {
            float d = Ring(p, {0.0f, 0.0f}, 0.76f, 0.09f);
            d = Union(d, Segment(p, {0.0f, 0.0f}, {0.0f, 0.5f}, 0.07f));
            d = Union(d, Segment(p, {0.0f, 0.0f}, {0.36f, -0.14f}, 0.07f));
            return Union(d, Circle(p, {0.0f, 0.0f}, 0.11f));
        }
        case UiIcon::Video:
            return Union(Box(p, {-0.2f, 0.0f}, {0.58f, 0.44f}, 0.12f),
                         Polygon(p, {{0.3f, 0.0f}, {0.86f, 0.38f}, {0.86f, -0.38f}}) - 0.03f);
        case UiIcon::Camera: {
            float d = Box(p, {0.0f, -0.1f}, {0.82f, 0.52f}, 0.12f);
            d = Union(d, Box(p, {-0.05f, 0.46f}, {0.3f, 0.12f}, 0.05f));
            // The hole must come before the smaller disc is joined on, or it would erase it;
            // together they leave a clear ring 0.13 wide around the lens.
            d = Cut(d, Circle(p, {0.0f, -0.1f}, 0.33f));
            return Union(d, Circle(p, {0.0f, -0.1f}, 0.2f));
        }
        case UiIcon::ArrowUp:
            return ArrowUp(p);
        case UiIcon::ArrowDown:
            return ArrowUp({p.x, -p.y});
        case UiIcon::ArrowLeft:
            // The tip at y = 0.82 is reached when -p.x = 0.82, so it lands on the left.
            return ArrowUp({p.y, -p.x});
        case UiIcon::ArrowRight:
            return ArrowUp({p.y, p.x});
        case UiIcon::SettingsGear:
            return Gear(p);
        case UiIcon::BackArrow: {
            float d = Segment(p, {-0.62f, 0.0f}, {0.66f, 0.0f}, 0.11f);
            d = Union(d, Segment(p, {-0.62f, 0.0f}, {-0.12f, 0.5f}, 0.11f));
            return Union(d, Segment(p, {-0.62f, 0.0f}, {-0.12f, -0.5f}, 0.11f));
        }
        case UiIcon::SoundOn: {
            // Both rings share their centre with the tip of the cone below, so the arcs end in
            // straight radial cuts.
            float waves =
                Union(Ring(p, {-0.1f, 0.0f}, 0.4f, 0.07f), Ring(p, {-0.1f, 0.0f}, 0.7f, 0.07f));
            // Only the arcs in front of the speaker, inside a 90 degree cone.
            waves = std::max(waves, std::abs(p.y) - (p.x + 0.1f));
            return Union(Speaker(p), waves);
        }
        case UiIcon::SoundOff: {
            float cross = Segment(p, {0.22f, -0.3f}, {0.78f, 0.3f}, 0.08f);
            cross = Union(cross, Segment(p, {0.22f, 0.3f}, {0.78f, -0.3f}, 0.08f));
            return Union(Speaker(p), cross);
        }
        case UiIcon::Share: {
            const glm::vec2 a{0.48f, 0.55f}, b{-0.5f, 0.0f}, c{0.48f, -0.55f};
            float d = Union(Circle(p, a, 0.22f), Circle(p, b, 0.22f));
            d = Union(d, Circle(p, c, 0.22f));
            d = Union(d, Segment(p, a, b, 0.07f));
            return Union(d, Segment(p, b, c, 0.07f));
        }
        case UiIcon::Home: {
            float d = Polygon(p, {{0.0f, 0.85f}, {-0.85f, 0.05f}, {0.85f, 0.05f}});
            d = Union(d, Box(p, {0.0f, -0.38f}, {0.56f, 0.46f}));
            // The doorway reaches down to -0.86, past the wall's lower edge at -0.84, so it is
            // open at the bottom.
            return Cut(d, Box(p, {0.0f, -0.56f}, {0.16f, 0.3f}));
        }
        case UiIcon::Trophy: {
            // The bowl's rounded bottom overlaps the straight top well, leaving no seam.
            float cup = Union(Box(p, {0.0f, 0.45f}, {0.5f, 0.33f}),
                              std::max(Circle(p, {0.0f, 0.2f}, 0.5f), p.y - 0.3f));
            // The rings are centred close to the cup's sides, which swallow their inner halves and
            // leave two ears.
            float handles = Union(Ring(p, {-0.52f, 0.42f}, 0.22f, 0.06f),
                                  Ring(p, {0.52f, 0.42f}, 0.22f, 0.06f));
            cup = Union(cup, handles);
            cup = Union(cup, Box(p, {0.0f, -0.42f}, {0.09f, 0.2f}));
            return Union(cup, Box(p, {0.0f, -0.72f}, {0.4f, 0.1f}, 0.04f));
        }
        case UiIcon::Leaderboard: {
            // The three bars differ in height but share a baseline: -0.2 - 0.62, -0.4 - 0.42 and
            // -0.52 - 0.3 all give -0.82.
            float d = Box(p, {0.0f, -0.2f}, {0.25f, 0.62f}, 0.04f);
            d = Union(d, Box(p, {-0.58f, -0.4f}, {0.25f, 0.42f}, 0.04f));
            return Union(d, Box(p, {0.58f, -0.52f}, {0.25f, 0.3f}, 0.04f));
        }
        case UiIcon::Star:
            return Star(p);
        case UiIcon::Play:
            return Polygon(p, {{-0.5f, 0.72f}, {-0.5f, -0.72f}, {0.75f, 0.0f}}) - 0.06f;
        case UiIcon::Close:
            return Union(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.13f),
                         Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.13f));
        case UiIcon::LetterF: {
            // A lower-case f: a stem curling over at the top, and its bar.
            float d = Segment(p, {-0.05f, -0.8f}, {-0.05f, 0.35f}, 0.13f);
            // The upper half of a ring whose line passes x = 0.25 - 0.3 = -0.05, the stem's own
            // axis, at the same half width, so stem and curl join smoothly.
            const float hook = std::max(Ring(p, {0.25f, 0.35f}, 0.3f, 0.13f), -(p.y - 0.35f));
            d = Union(d, std::max(hook, -(p.x + 0.05f) - 0.13f));
            return Union(d, Segment(p, {-0.4f, 0.05f}, {0.35f, 0.05f}, 0.11f));
        }
        case UiIcon::Bird: {
            float d = Circle(p, {-0.05f, -0.1f}, 0.45f);
            d = Union(d, Circle(p, {0.42f, 0.32f}, 0.24f));
            d = Union(d, Polygon(p, {{0.6f, 0.42f}, {0.92f, 0.36f}, {0.62f, 0.24f}}));
            d = Union(d, Polygon(p, {{-0.4f, 0.05f}, {-0.88f, 0.3f}, {-0.6f, -0.25f}}));
            // The wing is a notch cut into the body.
            return Cut(d, Segment(p, {-0.3f, 0.02f}, {0.15f, -0.18f}, 0.05f));
        }
        case UiIcon::ChatBubble: {
            float d = Ring(p, {0.05f, 0.08f}, 0.62f, 0.1f);
            d = Union(d, Polygon(p, {{-0.5f, -0.3f}, {-0.72f, -0.82f}, {-0.15f, -0.55f}}));
            return Union(d, Circle(p, {0.05f, 0.08f}, 0.2f));
        }
        case UiIcon::Bag: {
            const float handle = std::max(Ring(p, {0.0f, 0.32f}, 0.3f, 0.08f), -(p.y - 0.32f));
            return Union(Box(p, {0.0f, -0.22f}, {0.62f, 0.5f}, 0.08f), handle);
        }
        case UiIcon::Globe: {
            float d = Ring(p, {0.0f, 0.0f}, 0.8f, 0.07f);
            // Squeezing x by 2.2 turns the ring into a meridian about 0.36 wide to each side. Its
            // stroke is squeezed too, from 0.14 to about 0.064 at the sides, which is why the
            // number is twice that of the outer ring.
            d = Union(d, Ring(glm::vec2(p.x * 2.2f, p.y), {0.0f, 0.0f}, 0.8f, 0.14f));
            d = Union(d, Segment(p, {-0.8f, 0.0f}, {0.8f, 0.0f}, 0.06f));
            d = Union(d, Segment(p, {-0.66f, 0.42f}, {0.66f, 0.42f}, 0.06f));
            return Union(d, Segment(p, {-0.66f, -0.42f}, {0.66f, -0.42f}, 0.06f));
        }
        case UiIcon::Heart: {
            float d = Union(Circle(p, {-0.34f, 0.26f}, 0.38f), Circle(p, {0.34f, 0.26f}, 0.38f));
            return Union(d, Polygon(p, {{-0.7f, 0.12f}, {0.7f, 0.12f}, {0.0f, -0.8f}}));
        }
        case UiIcon::Exit: {
            // The door frame is hollowed before the arrow is added, so the arrow can cross its
            // right side unbroken.
            float d = Cut(Box(p, {-0.3f, 0.0f}, {0.42f, 0.75f}, 0.04f),
                          Box(p, {-0.3f, 0.0f}, {0.3f, 0.63f}));
            d = Union(d, Segment(p, {-0.05f, 0.0f}, {0.62f, 0.0f}, 0.09f));
            return Union(d, Polygon(p, {{0.5f, 0.3f}, {0.9f, 0.0f}, {0.5f, -0.3f}}));
        }
        case UiIcon::Face: {
            float d = Ring(p, {0.0f, 0.0f}, 0.78f, 0.08f);
            d = Union(d, Circle(p, {-0.28f, 0.22f}, 0.11f));
            d = Union(d, Circle(p, {0.28f, 0.22f}, 0.11f));
            // Keeps the ring only below y = -0.02, which leaves a smiling arc.
            return Union(d, std::max(Ring(p, {0.0f, 0.05f}, 0.42f, 0.07f), p.y + 0.02f));
        }
        case UiIcon::Flag: {
            const float pole = Segment(p, {-0.6f, -0.85f}, {-0.6f, 0.8f}, 0.07f);
            return Union(pole, Polygon(p, {{-0.55f, 0.8f}, {0.78f, 0.5f}, {-0.55f, 0.1f}}));
        }
        case UiIcon::Pattern: {
            float d = Box(p, {-0.4f, 0.4f}, {0.32f, 0.32f}, 0.04f);
            d = Union(d, Box(p, {0.4f, -0.4f}, {0.32f, 0.32f}, 0.04f));
            // The second diagonal repeats the squares as frames 0.11 thick, each cut on its own so
            // that the solid ones stay whole.
            d = Union(d, Cut(Box(p, {0.4f, 0.4f}, {0.32f, 0.32f}, 0.04f),
                             Box(p, {0.4f, 0.4f}, {0.21f, 0.21f})));
            return Union(d, Cut(Box(p, {-0.4f, -0.4f}, {0.32f, 0.32f}, 0.04f),
                                Box(p, {-0.4f, -0.4f}, {0.21f, 0.21f})));
        }
        case UiIcon::Pole: {
            float stripes = Segment(p, {-0.5f, -0.3f}, {-0.2f, 0.3f}, 0.08f);
            stripes = Union(stripes, Segment(p, {-0.05f, -0.3f}, {0.25f, 0.3f}, 0.08f));
            stripes = Union(stripes, Segment(p, {0.4f, -0.3f}, {0.7f, 0.3f}, 0.08f));
            // The corner radius of 0.22 nearly equals the half height of 0.24, giving almost round
            // ends; the slanted strokes become gaps in the bar.
            return Cut(Box(p, {0.0f, 0.0f}, {0.88f, 0.24f}, 0.22f), stripes);
        }
        case UiIcon::Check:
            return Union(Segment(p, {-0.66f, 0.02f}, {-0.2f, -0.48f}, 0.13f),
                         Segment(p, {-0.2f, -0.48f}, {0.7f, 0.55f}, 0.13f));
        case UiIcon::Gift: {
            float d = Box(p, {0.0f, -0.35f}, {0.64f, 0.45f}, 0.05f);
            d = Union(d, Box(p, {0.0f, 0.25f}, {0.76f, 0.14f}, 0.05f));
            // This slot runs up to y = 0.8, so the bow's loops are joined after the cuts or it
            // would slice through them. The second slot parts the lid from the box.
            d = Cut(d, Box(p, {0.0f, -0.1f}, {0.07f, 0.9f}));
            d = Cut(d, Box(p, {0.0f, 0.07f}, {0.9f, 0.04f}));
            d = Union(d, Ring(p, {-0.22f, 0.58f}, 0.17f, 0.06f));
            return Union(d, Ring(p, {0.22f, 0.58f}, 0.17f, 0.06f));
        }
        case UiIcon::Bell: {
            // The dome and the flared skirt meet at y = 0.18, where both are 0.46 wide to each
            // side. BellOff repeats these numbers, so a change here belongs there too.
            float d = Union(
                Circle(p, {0.0f, 0.18f}, 0.46f),
                Polygon(p, {{-0.46f, 0.18f}, {0.46f, 0.18f}, {0.7f, -0.48f}, {-0.7f, -0.48f}}));
            d = Union(d, Circle(p, {0.0f, -0.64f}, 0.15f));
            return Union(d, Circle(p, {0.0f, 0.72f}, 0.1f));
        }
        case UiIcon::Cube: {
            // Seen from above a corner: three faces parted by thin gaps.
            const glm::vec2 top{0.0f, 0.86f}, left{-0.78f, 0.42f}, right{0.78f, 0.42f},
                mid{0.0f, 0.0f}, lowLeft{-0.78f, -0.44f}, lowRight{0.78f, -0.44f},
                bottom{0.0f, -0.88f};
            float d = Polygon(p, {top, right, mid, left});
            d = Union(d, Polygon(p, {left, mid, bottom, lowLeft}));
            d = Union(d, Polygon(p, {mid, right, lowRight, bottom}));
            // A thin gap between the faces keeps the edges visible.
            d = Cut(d, Segment(p, left, mid, 0.035f));
            d = Cut(d, Segment(p, mid, right, 0.035f));
            return Cut(d, Segment(p, mid, bottom, 0.035f));
        }
        case UiIcon::BellOff: {
            float d = Union(
                Circle(p, {0.0f, 0.18f}, 0.46f),
                Polygon(p, {{-0.46f, 0.18f}, {0.46f, 0.18f}, {0.7f, -0.48f}, {-0.7f, -0.48f}}));
            d = Union(d, Circle(p, {0.0f, -0.64f}, 0.15f));
            d = Union(d, Circle(p, {0.0f, 0.72f}, 0.1f));
            // A slash across, with a clear margin so it stays apart from the bell.
            d = Cut(d, Segment(p, {-0.8f, 0.8f}, {0.8f, -0.8f}, 0.17f));
            // Drawn after the cut, or it would be removed with it: the wider cut leaves 0.17 -
            // 0.07 = 0.1 clear on either side.
            return Union(d, Segment(p, {-0.8f, 0.8f}, {0.8f, -0.8f}, 0.07f));
        }
        case UiIcon::Circle:
            return Circle(p, {0.0f, 0.0f}, 0.88f);
        // Listing the icons without a distance shape, rather than using a default, lets compilers
        // that check enum switches point out a new icon with no case.
        case UiIcon::None:
        case UiIcon::Rays:
        case UiIcon::Glow:
        case UiIcon::Count:
            break;
    }
    // A positive distance everywhere means no outline at all.
    return 1.0f;
}

// Coverage from 0 to 1 for the icons without a hard outline. It is measured in the full cell,
// without kShapeScale, and reaches zero at radius 0.98, just before the middle of each cell side.
float Soft(UiIcon icon, glm::vec2 p) {
    const float r = glm::length(p);
    if (icon == UiIcon::Glow) {
        // Squaring makes the falloff steeper near the centre and gentle at the rim: at r = 0.49, t
        // is 0.5 and the result 0.25.
        const float t = std::clamp(1.0f - r / 0.98f, 0.0f, 1.0f);
        return t * t;
    }
    // Twelve rays, sharp near the middle and fading toward the rim.
    constexpr int kRays = 12;
    const float sector = 2.0f * kPi / kRays;
    const float a = std::atan2(p.y, p.x);
    // The angle to the nearest ray's axis. Rays sit 30 degrees apart, and each extends 0.22 * 30 =
    // 6.6 degrees to either side.
    const float off = std::abs(a - std::round(a / sector) * sector);
    // Multiplying by r turns the angle into a length, so the edge blends over the same width, 1/24
    // of a cell unit, at any radius.
    const float edge = std::clamp((sector * 0.22f - off) * r * 24.0f + 0.5f, 0.0f, 1.0f);
    const float fade = std::clamp(1.0f - r / 0.98f, 0.0f, 1.0f);
    return edge * fade;
}

}  // namespace

// Names must match exactly, including case and spaces; the table is searched in order, and an
// unknown name gives None.
UiIcon UiIconAtlas::Find(std::string_view name) {
    for (const NamedIcon& n : kNames) {
        if (n.name == name)
            return n.icon;
    }
    return UiIcon::None;
}

// Counts names rather than icons: "sound" and "sound on" are two entries for one shape.
size_t UiIconAtlas::NameCount() {
    return std::size(kNames);
}

// An index past the end yields an empty view instead of reading outside the table.
std::string_view UiIconAtlas::NameAt(size_t i) {
    return i < std::size(kNames) ? kNames[i].name : std::string_view();
}

glm::vec4 UiIconAtlas::CellUv(UiIcon icon) {
    const int i = static_cast<int>(icon);
    const float cx = static_cast<float>(i % kColumns), cy = static_cast<float>(i / kColumns);
    const float w = static_cast<float>(kWidth), h = static_cast<float>(kHeight);
    const float c = static_cast<float>(kCell);
    // Ordered as left, bottom, right, top. Rows are stored top first, so the bottom has the larger
    // v; x and y thus suit a quad's lower left corner and z and w its upper right.
    return {cx * c / w, (cy + 1.0f) * c / h, (cx + 1.0f) * c / w, cy * c / h};
}

bool UiIconAtlas::Soft(UiIcon icon) {
    return icon == UiIcon::Rays || icon == UiIcon::Glow;
}

float UiIconAtlas::Distance(UiIcon icon, glm::vec2 p) {
    // Dividing the point shrinks the shape, and multiplying the result restores true cell
    // distances: a point at 0.39 is looked up at 0.5, where a circle of radius 0.88 gives -0.38,
    // or about -0.296 in the cell.
    return Shape(icon, p / kShapeScale) * kShapeScale;
}

float UiIconAtlas::Value(UiIcon icon, glm::vec2 p) {
    if (Soft(icon))
        return engine::Soft(icon, p);
    // Cell space spans kCell pixels over 2 units.
    const float pixels = Distance(icon, p) * static_cast<float>(kCell) * 0.5f;
    // The outline maps to 0.5, kSpread pixels inside to 1 and kSpread pixels outside to 0. A
    // reader of the field has to put the edge at 0.5.
    return std::clamp(0.5f - pixels / (2.0f * kSpread), 0.0f, 1.0f);
}

// Builds the whole atlas as RGBA rows, top row first. The colour stays white throughout and only
// alpha carries the picture, so a tint can be multiplied in without dark edges from filtering.
std::vector<unsigned char> UiIconAtlas::Rasterize() {
    std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0;
    // Starts at 1, so the first cell stays fully transparent.
    for (int i = 1; i < static_cast<int>(UiIcon::Count); ++i) {
        const auto icon = static_cast<UiIcon>(i);
        const int ox = (i % kColumns) * kCell, oy = (i / kColumns) * kCell;
        for (int row = 0; row < kCell; ++row) {
            for (int col = 0; col < kCell; ++col) {
                // Samples pixel centres, half a pixel in from the cell's sides, and flips y so
                // that row 0 is the top of the shape.
                const glm::vec2 p{(static_cast<float>(col) + 0.5f) / kCell * 2.0f - 1.0f,
                                  1.0f - (static_cast<float>(row) + 0.5f) / kCell * 2.0f};
                const float v = Value(icon, p);
                const size_t at = (static_cast<size_t>(oy + row) * kWidth + (ox + col)) * 4;
                // Rounds to the nearest step instead of truncating: the outline's 0.5 becomes
                // 127.5 and is stored as 128.
                rgba[at + 3] = static_cast<unsigned char>(std::lround(v * 255.0f));
            }
        }
    }
    return rgba;
}

}  // namespace engine

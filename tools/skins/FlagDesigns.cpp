// Flags: simple invented geometric flags, square to fit a cube face. Names are three letters.
#include <cmath>

#include "Sdf.h"
#include "SkinDesigns.h"

using glm::vec2;

namespace {

// Horizontal bands from the top, equal heights.
void Bands(Paint& paint, vec2 p, std::initializer_list<uint32_t> colors) {
    // An empty list leaves n at 0, but the loop that divides by it then never runs, so nothing is
    // painted.
    const float n = static_cast<float>(colors.size());
    int i = 0;
    for (uint32_t c : colors) {
        const float top = static_cast<float>(i) / n;
        // Each colour fills from its own top down to the bottom of the image, and the next one
        // paints over the lower part, so list order matters. With three colours at p.y = 0.5 the
        // distances are -0.5, -0.17 and +0.17: the second colour is the last to cover the point.
        paint.Shape(std::max(top - p.y, -1.0f), Hex(c));
        ++i;
    }
}

// Vertical bands from the left, equal widths.
void Columns(Paint& paint, vec2 p, std::initializer_list<uint32_t> colors) {
    const float n = static_cast<float>(colors.size());
    int i = 0;
    for (uint32_t c : colors) {
        const float left = static_cast<float>(i) / n;
        // Works as in Bands: each colour covers everything right of its left edge until the next
        // one paints over it.
        paint.Shape(left - p.x, Hex(c));
        ++i;
    }
}

}  // namespace

// The order of these entries is their order in Catalogue.json and on the contact sheet. Each name
// becomes a PNG file name, so a repeated name would overwrite the earlier image, and it goes into
// the JSON unescaped, so it must hold no quotes or backslashes.
std::vector<SkinDesign> FlagDesigns() {
    std::vector<SkinDesign> d;
    d.push_back({"Bay", 256, 256, [](Paint& paint, vec2 p) {
                     Bands(paint, p, {0x264653, 0xE9C46A, 0x264653});
                     paint.Shape(sdf::Circle(p, vec2(0.5f), 0.12f), Hex(0xF4A261));
                 }});
    d.push_back({"Cob", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x3D405B));
                     // An off-centre cross, the upright towards the hoist.
                     paint.Shape(std::abs(p.x - 0.36f) - 0.1f, Hex(0xF2CC8F));
                     // Both wide bars go down before either narrow one. Otherwise the second wide
                     // bar would cut across the narrow upright where they cross. The half widths
                     // 0.1 and 0.045 leave a pale border of 0.055 on each side.
                     paint.Shape(std::abs(p.y - 0.5f) - 0.1f, Hex(0xF2CC8F));
                     paint.Shape(std::abs(p.x - 0.36f) - 0.045f, Hex(0xE07A5F));
                     paint.Shape(std::abs(p.y - 0.5f) - 0.045f, Hex(0xE07A5F));
                 }});
    d.push_back({"Dun", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x8ECAE6));
                     // Negative where x is less than y, which is the lower left half as y points
                     // down. The factor 1/sqrt(2) turns the difference of coordinates into a true
                     // distance from the diagonal.
                     paint.Shape((p.x - p.y) * 0.7071f, Hex(0x023047));
                     paint.Shape(std::abs(p.x - p.y) * 0.7071f - 0.04f, Hex(0xFFB703));
                 }});
    d.push_back({"Elm", 256, 256, [](Paint& paint, vec2 p) {
                     Bands(paint, p, {0x6A994E, 0xF2E8CF});
                     const vec2 hoist[3] = {vec2(0.0f, 0.0f), vec2(0.5f, 0.5f), vec2(0.0f, 1.0f)};
                     paint.Shape(sdf::Polygon(p, hoist), Hex(0xBC4749));
                     // The star's centre is close to the triangle's centroid, at x = 0.5 / 3, so
                     // it looks balanced there.
                     paint.Shape(sdf::Star(p, vec2(0.17f, 0.5f), 0.09f), Hex(0xF2E8CF));
                 }});
    d.push_back({"Fen", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x003049));
                     paint.Shape(sdf::Circle(p, vec2(0.5f), 0.22f), Hex(0xFCBF49));
                     // Taking abs of a circle's distance gives the distance to its outline, so
                     // subtracting 0.03 makes a ring from radius 0.30 to 0.36. The field shows
                     // between it and the disc of radius 0.22.
                     paint.Shape(std::abs(sdf::Circle(p, vec2(0.5f), 0.33f)) - 0.03f,
                                 Hex(0xEAE2B7));
                 }});
    d.push_back({"Gil", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x386641));
                     const float a = std::abs(p.x - p.y) * 0.7071f;
                     const float b = std::abs(p.x + p.y - 1.0f) * 0.7071f;
                     // a and b are distances to the two diagonals, and min joins them into one
                     // saltire. Drawing the joined shape twice, wide then narrow, keeps the border
                     // unbroken at the crossing.
                     paint.Shape(std::min(a, b) - 0.08f, Hex(0xF2E8CF));
                     paint.Shape(std::min(a, b) - 0.03f, Hex(0xF4A259));
                 }});
    d.push_back({"Hob", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0xFFD166));
                     // max intersects the two half planes, giving the top left quarter. The next
                     // line mirrors it to the bottom right.
                     paint.Shape(std::max(p.x - 0.5f, p.y - 0.5f), Hex(0x118AB2));
                     paint.Shape(std::max(0.5f - p.x, 0.5f - p.y), Hex(0x118AB2));
                     paint.Shape(sdf::Circle(p, vec2(0.5f), 0.1f), Hex(0xEF476F));
                 }});
    d.push_back({"Ivo", 256, 256, [](Paint& paint, vec2 p) {
                     // Seven stripes and a canton with a ring.
                     paint.Fill(Hex(0xFFF1E6));
                     const float s = 1.0f / 7.0f;
                     // Position within a pair of stripes, from 0 up to 2/7. At p.y = 0.3 one whole
                     // pair is removed and u is about 0.014, inside the coloured first half, so
                     // that is the third stripe. Seven stripes thus begin and end with the
                     // coloured one.
                     const float u = p.y - 2.0f * s * std::floor(p.y / (2.0f * s));
                     paint.Shape(std::max(u - s, -u), Hex(0x6D597A));
                     paint.Shape(sdf::Box(p, vec2(0.2f, 0.2f), vec2(0.2f)), Hex(0xE56B6F));
                     paint.Shape(std::abs(sdf::Circle(p, vec2(0.2f), 0.1f)) - 0.025f,
                                 Hex(0xFFF1E6));
                 }});
    d.push_back({"Jut", 256, 256, [](Paint& paint, vec2 p) {
                     Bands(paint, p, {0xFB8500, 0xFFFFFF, 0x219EBC});
                     const vec2 outer[3] = {vec2(0.0f, 0.0f), vec2(0.42f, 0.5f), vec2(0.0f, 1.0f)};
                     // The inner slanted edges run almost parallel to the outer ones, so the dark
                     // border keeps an even width.
                     const vec2 inner[3] = {vec2(0.0f, 0.14f), vec2(0.3f, 0.5f), vec2(0.0f, 0.86f)};
                     paint.Shape(sdf::Polygon(p, outer), Hex(0x023047));
                     paint.Shape(sdf::Polygon(p, inner), Hex(0xFFB703));
                 }});
    d.push_back(
        {"Kip", 256, 256, [](Paint& paint, vec2 p) {
             paint.Fill(Hex(0x2D6A4F));
             paint.Shape(std::min(std::abs(p.x - 0.5f), std::abs(p.y - 0.5f)) - 0.09f,
                         Hex(0xD8F3DC));
             for (vec2 c : {vec2(0.22f), vec2(0.78f), vec2(0.22f, 0.78f), vec2(0.78f, 0.22f)})
                 paint.Shape(sdf::Circle(p, c, 0.07f), Hex(0x95D5B2));
         }});
    d.push_back({"Lum", 256, 256, [](Paint& paint, vec2 p) {
                     Bands(paint, p, {0x7209B7, 0x7209B7, 0xF72585});
                     // This band runs from 0.32 to 0.68, just past the thirds at 0.333 and 0.667,
                     // and so hides the whole middle band.
                     paint.Shape(std::abs(p.y - 0.5f) - 0.18f, Hex(0x4CC9F0));
                     paint.Shape(sdf::Star(p, vec2(0.5f), 0.15f), Hex(0xFFFFFF));
                 }});
    d.push_back(
        {"Moq", 256, 256, [](Paint& paint, vec2 p) {
             Columns(paint, p, {0x9C6644, 0xEDE0D4});
             const float t = p.y * 6.0f;
             const float u = t - std::floor(t);
             // Dividing by 6 returns the stripe distances to image units, to match 0.5 - p.x,
             // which confines them to the right half. At p = (0.9, 0.2), u is 0.2 and the terms
             // are -0.05, -0.033 and -0.4; the largest is negative, so the point is painted.
             paint.Shape(std::max({(u - 0.5f) / 6.0f, -u / 6.0f, 0.5f - p.x}), Hex(0x7F5539));
             paint.Shape(sdf::Box(p, vec2(0.25f, 0.5f), vec2(0.14f)), Hex(0xE6CCB2));
             // Uses the left column's colour, so the disc looks like a hole through the square.
             paint.Shape(sdf::Circle(p, vec2(0.25f, 0.5f), 0.07f), Hex(0x9C6644));
         }});
    return d;
}

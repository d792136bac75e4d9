// Patterns: the whole texture on every face, so each reads as a design from any side.
#include <cmath>

#include "Sdf.h"
#include "SkinDesigns.h"

using glm::vec2;

namespace {

// A deterministic value in [0, 1) per integer cell.
float CellHash(int x, int y) {
    // Unsigned arithmetic wraps by definition, so large products and negative cells give the same
    // value everywhere; signed overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 16 bits, so the largest result is 65535 / 65536 and 1 is never reached.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

// A soft frame that marks the cube's edges on every design.
void Frame(Paint& paint, vec2 p, const Rgba& c) {
    // Negating the distance paints outside the rounded box, which leaves a border 0.03 wide that
    // thickens at the corners. At p = (0.01, 0.5) the box distance is 0.02, so the result is -0.02
    // and the point is covered. Designs call this last, or their own shapes would cover the frame.
    paint.Shape(-sdf::RoundBox(p, vec2(0.5f), vec2(0.47f), 0.06f), c);
}

}  // namespace

std::vector<SkinDesign> PatternDesigns() {
    std::vector<SkinDesign> d;
    d.push_back({"Default", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0xF5F1E8));
                     paint.Shape(sdf::RoundBox(p, vec2(0.5f), vec2(0.30f), 0.08f), Hex(0xE3DCCB));
                     paint.Shape(
                         std::abs(sdf::RoundBox(p, vec2(0.5f), vec2(0.30f), 0.08f)) - 0.018f,
                         Hex(0x3D5A80));
                     Frame(paint, p, Hex(0x3D5A80));
                 }});
    d.push_back({"Checker", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0xFFD166));
                     // q runs from -0.25 to 0.25 in each cell. The boxes centred at -0.125 and
                     // 0.125 fill two opposite quarters, so the two cells each way make a board of
                     // four by four squares.
                     const vec2 q = sdf::Repeat(p, vec2(0.5f));
                     // Two opposite quarters of each cell, as one box pair.
                     const float a = sdf::Box(q, vec2(-0.125f), vec2(0.125f));
                     const float b = sdf::Box(q, vec2(0.125f), vec2(0.125f));
                     paint.Shape(std::min(a, b), Hex(0x26547C));
                     Frame(paint, p, Hex(0x1B3A57));
                 }});
    d.push_back({"Stripes", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0xEF476F));
                     const float t = (p.x + p.y) * 0.70710678f;
                     // Measured across the stripes. Along x or y one period is 0.25, so exactly
                     // four fit on a side and the pattern matches at opposite edges.
                     const float period = 0.7071f / 4.0f;
                     // Offset from the middle of the nearest stripe, between minus and plus half a
                     // period. At p = (0.3, 0.1), t is 0.283; removing one period of 0.177 and
                     // then half of one leaves 0.018, within the half width of 0.039, so the point
                     // is painted.
                     const float u = t - period * std::floor(t / period) - period * 0.5f;
                     paint.Shape(std::abs(u) - period * 0.22f, Hex(0xFFF3E6));
                     Frame(paint, p, Hex(0x9E1F42));
                 }});
    d.push_back({"Dots", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x118AB2));
                     const vec2 q1 = sdf::Repeat(p, vec2(0.25f));
                     // Shifting by half a cell each way puts the small dots on the corners of the
                     // large dots' cells.
                     const vec2 q2 = sdf::Repeat(p + vec2(0.125f), vec2(0.25f));
                     paint.Shape(sdf::Circle(q1, vec2(0.0f), 0.065f), Hex(0xF7F7F2));
                     paint.Shape(sdf::Circle(q2, vec2(0.0f), 0.035f), Hex(0x9EE6F5));
                     Frame(paint, p, Hex(0x07506A));
                 }});
    d.push_back({"Chevron", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x06D6A0));
                     // Distance from the middle of the column, 0 to 0.125. Folding with abs
                     // mirrors the slanted line, so adding it to p.y bends straight stripes into
                     // chevrons with their points down.
                     const float x = std::abs(sdf::Repeat(vec2(p.x, 0.0f), vec2(0.25f)).x);
                     const float t = p.y + x;
                     const float period = 0.25f;
                     const float u = t - period * std::floor(t / period) - period * 0.5f;
                     // The stripes slope at 45 degrees, so the vertical distance is scaled by
                     // 1/sqrt(2) to get the true one.
                     paint.Shape((std::abs(u) - period * 0.2f) * 0.7071f, Hex(0x073B4C));
                     Frame(paint, p, Hex(0x073B4C));
                 }});
    d.push_back({"Waves", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0xBDE0FE));
                     // Three whole waves fit across the width, so the left and right edges meet at
                     // the same height.
                     const float w = p.y + 0.035f * std::sin(p.x * 2.0f * sdf::kPi * 3.0f);
                     const float period = 0.2f;
                     const float u = w - period * std::floor(w / period) - period * 0.5f;
                     // On a slope the vertical offset overstates the distance, by up to about 1.2
                     // times where the wave is steepest. The factor 0.8 makes up for that; a
                     // larger amplitude or more waves would need a smaller factor.
                     paint.Shape((std::abs(u) - 0.035f) * 0.8f, Hex(0x3A86FF));
                     paint.Shape((std::abs(u - 0.06f) - 0.012f) * 0.8f, Hex(0xFFFFFF));
                     Frame(paint, p, Hex(0x1F4E99));
                 }});
    d.push_back({"Rings", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x2B2D42));
                     const float r = glm::length(p - vec2(0.5f));
                     const float period = 0.09f;
                     const float u = r - period * std::floor(r / period) - period * 0.5f;
                     paint.Shape(std::abs(u) - 0.02f, Hex(0xF8C630));
                     // The innermost ring starts at radius 0.025, so this disc of 0.03 slightly
                     // overlaps it and leaves no gap.
                     paint.Shape(sdf::Circle(p, vec2(0.5f), 0.03f), Hex(0xEF233C));
                     Frame(paint, p, Hex(0xF8C630));
                 }});
    d.push_back({"Argyle", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x6A4C93));
                     const vec2 q = sdf::Repeat(p, vec2(1.0f / 3.0f));
                     // The sum of the absolute offsets is constant along a diamond's edge. The
                     // tips lie 0.141 from the centre and the cell ends at 0.167, so neighbouring
                     // diamonds stay apart.
                     const float diamond = (std::abs(q.x) + std::abs(q.y)) * 0.7071f - 0.1f;
                     paint.Shape(diamond, Hex(0x8AC926));
                     // Thin crossing lines through the diamonds' corners.
                     const vec2 r = sdf::Repeat(p + vec2(1.0f / 6.0f), vec2(1.0f / 3.0f));
                     const float lines =
                         std::min(std::abs(r.x + r.y), std::abs(r.x - r.y)) * 0.7071f - 0.006f;
                     paint.Shape(lines, Hex(0xFFFFFF, 0.85f));
                     Frame(paint, p, Hex(0x3F2A5C));
                 }});
    d.push_back({"Hexagons", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x14213D));
                     // Hex grid: the nearer of two offset lattices gives the cell centre.
                     const vec2 s{1.0f, 1.7320508f};
                     const float k = 0.125f;
                     // Both lattices have cells of 0.25 by 0.433, the second moved by half a cell
                     // each way. Together their cell centres are the centres of a hexagonal grid.
                     const vec2 a = sdf::Repeat(p, s * k * 2.0f);
                     const vec2 b = sdf::Repeat(p - s * k, s * k * 2.0f);
                     // Squared lengths are enough to compare and save two square roots. g is the
                     // offset from the nearer centre.
                     const vec2 g = glm::dot(a, a) < glm::dot(b, b) ? a : b;
                     const vec2 ag = glm::abs(g);
                     // Folding g into one quadrant lets two tests stand for all six sides. The
                     // result is 0 on the border shared with the neighbouring cell and -k at the
                     // centre, so abs below draws the outlines and adding 0.06 gives a smaller
                     // hexagon inside.
                     const float hex = std::max(ag.x, glm::dot(ag, vec2(0.5f, 0.8660254f))) - k;
                     paint.Shape(std::abs(hex) - 0.012f, Hex(0xFCA311));
                     paint.Shape(hex + 0.06f, Hex(0xE5E5E5, 0.25f));
                     Frame(paint, p, Hex(0xFCA311));
                 }});
    d.push_back(
        {"Scales", 256, 256, [](Paint& paint, vec2 p) {
             paint.Fill(Hex(0x2EC4B6));
             const float w = 0.2f, h = 0.1f;
             const int row = static_cast<int>(std::floor(p.y / h));
             // Later rows cover the ones above, like scales on a fish.
             for (int r = row - 2; r <= row; ++r) {
                 const float shift = (r & 1) ? w * 0.5f : 0.0f;
                 // Centre of the column that holds p, with odd rows moved half a scale. At p.x =
                 // 0.25 an even row gives 0.3 and an odd one 0.2.
                 const float cx = std::floor((p.x - shift) / w) * w + shift + w * 0.5f;
                 // The radius of 0.11 is more than half the spacing of 0.1, so discs from the
                 // neighbouring columns reach into this one and must be drawn too.
                 for (int k = -1; k <= 1; ++k) {
                     const vec2 c{cx + static_cast<float>(k) * w, static_cast<float>(r) * h};
                     const float disc = sdf::Circle(p, c, w * 0.55f);
                     paint.Shape(disc, (r & 1) ? Hex(0x2EC4B6) : Hex(0x1A9E92));
                     paint.Shape(std::abs(disc) - 0.008f, Hex(0xCBF3F0));
                 }
             }
             Frame(paint, p, Hex(0x0E6E66));
         }});
    d.push_back({"Stars", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0x22223B));
                     const vec2 q1 = sdf::Repeat(p, vec2(1.0f / 3.0f));
                     const vec2 q2 = sdf::Repeat(p + vec2(1.0f / 6.0f), vec2(1.0f / 3.0f));
                     paint.Shape(sdf::Star(q1, vec2(0.0f), 0.08f), Hex(0xFFD60A));
                     paint.Shape(sdf::Circle(q2, vec2(0.0f), 0.015f), Hex(0xF2E9E4));
                     Frame(paint, p, Hex(0x4A4E69));
                 }});
    d.push_back({"Truchet", 256, 256, [](Paint& paint, vec2 p) {
                     paint.Fill(Hex(0xFEFAE0));
                     const float cell = 0.2f;
                     // floor before the cast rounds down for negative positions too, where the
                     // cast alone would round towards zero and merge two tiles.
                     const int cx = static_cast<int>(std::floor(p.x / cell));
                     const int cy = static_cast<int>(std::floor(p.y / cell));
                     vec2 q = p / cell - vec2(static_cast<float>(cx), static_cast<float>(cy));
                     // Mirrors about half the tiles, which moves the arcs to the other two
                     // corners. The choice depends only on the tile, so every sample in it agrees;
                     // tile (0, 0) hashes to 0 and is mirrored.
                     if (CellHash(cx, cy) < 0.5f)
                         q.x = 1.0f - q.x;
                     // Two quarter arcs per tile join into winding paths.
                     const float a = std::abs(glm::length(q) - 0.5f);
                     // Radius 0.5 makes each arc end at the middle of a tile edge, mirrored or
                     // not, so paths always meet their neighbours. Another radius would break the
                     // joins.
                     const float b = std::abs(glm::length(q - vec2(1.0f)) - 0.5f);
                     // q is in tile units, so multiplying by cell returns the distance to image
                     // units.
                     paint.Shape((std::min(a, b) - 0.12f) * cell, Hex(0x606C38));
                     Frame(paint, p, Hex(0x283618));
                 }});
    return d;
}

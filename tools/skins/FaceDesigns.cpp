// Faces: a coloured front with a drawn expression. The body colour reaches every edge, so the
// first texel (which colours the cube's other sides) is the body colour too.
#include <cmath>

#include "Sdf.h"
#include "SkinDesigns.h"

using glm::vec2;

namespace {

constexpr float kPi = sdf::kPi;
const Rgba kInk = Hex(0x2B2118);

// Has to be the first call in a design, because the fill covers everything painted before it.
// Points lie in a unit square with y growing downwards.
void Body(Paint& paint, vec2 p, uint32_t color, uint32_t shade) {
    paint.Fill(Hex(color));
    // A gentle darker rim gives the face some volume.
    paint.Shape(-sdf::RoundBox(p, vec2(0.5f), vec2(0.46f), 0.1f), Hex(shade, 0.55f));
}

// The two cheeks mirror each other about x = 0.5. Calls after this one paint over them.
void Blush(Paint& paint, vec2 p, float alpha = 0.45f) {
    paint.Shape(sdf::Ellipse(p, vec2(0.24f, 0.62f), vec2(0.07f, 0.04f)), Hex(0xFF6F91, alpha));
    paint.Shape(sdf::Ellipse(p, vec2(0.76f, 0.62f), vec2(0.07f, 0.04f)), Hex(0xFF6F91, alpha));
}

// An open eye with a highlight.
void Eye(Paint& paint, vec2 p, vec2 c, float r) {
    // The highlight's offset and radius are multiples of r, so an eye of another size keeps its
    // look. At r = 0.055 the eye is 0.044 by 0.055 in half-size, and the highlight sits up and to
    // the left with a radius of about 0.015.
    paint.Shape(sdf::Ellipse(p, c, vec2(r * 0.8f, r)), kInk);
    paint.Shape(sdf::Circle(p, c + vec2(-0.3f, -0.4f) * r, r * 0.28f), Hex(0xFFFFFF));
}

void Eyes(Paint& paint, vec2 p, float r = 0.055f) {
    Eye(paint, p, vec2(0.34f, 0.42f), r);
    Eye(paint, p, vec2(0.66f, 0.42f), r);
}

// A closed, happy eye: an arc bulging upwards.
void ClosedEye(Paint& paint, vec2 p, vec2 c) {
    // With y pointing down, angles between pi and 2 pi lie on the upper half of the circle. The
    // centre is 0.03 below c and the radius is 0.06, so the crest is 0.03 above c.
    paint.Shape(sdf::Arc(p, c + vec2(0.0f, 0.03f), 0.06f, kPi * 1.15f, kPi * 1.85f, 0.014f), kInk);
}

// The angles from 0.2 pi to 0.8 pi take the lower part of the circle. With the default radius the
// corners are at y = 0.61 and the lowest point is at 0.68.
void Smile(Paint& paint, vec2 p, float r = 0.16f, float width = 0.018f) {
    paint.Shape(sdf::Arc(p, vec2(0.5f, 0.52f), r, kPi * 0.2f, kPi * 0.8f, width), kInk);
}

// An open mouth: the lower half of a disc.
float OpenMouth(vec2 p, vec2 c, float r) {
    // The larger of two distances is the overlap of two shapes, and c.y - p.y is negative only
    // below the centre. The distance is returned unpainted so that the caller can also clip teeth
    // and tongue with it.
    return std::max(sdf::Circle(p, c, r), c.y - p.y);
}

}  // namespace

// Each entry pairs a name and a size of 256 by 256 with a function that colours the point p.
// Within a function the later shapes lie on top, so the order of the calls is the stacking order.
std::vector<SkinDesign> FaceDesigns() {
    std::vector<SkinDesign> d;
    d.push_back({"Smile", 256, 256, [](Paint& paint, vec2 p) {
                     Body(paint, p, 0xFFD23F, 0xF4A261);
                     Eyes(paint, p);
                     Blush(paint, p);
                     Smile(paint, p);
                 }});
    d.push_back({"Grin", 256, 256, [](Paint& paint, vec2 p) {
                     Body(paint, p, 0xFFB347, 0xE07A2F);
                     ClosedEye(paint, p, vec2(0.34f, 0.40f));
                     ClosedEye(paint, p, vec2(0.66f, 0.40f));
                     const vec2 c{0.5f, 0.58f};
                     const float mouth = OpenMouth(p, c, 0.2f);
                     paint.Shape(mouth, Hex(0x6B1E1E));
                     // The teeth are the part of the mouth above y = 0.63, a band 0.05 high under
                     // its straight upper edge.
                     paint.Shape(std::max(mouth, p.y - (c.y + 0.05f)), Hex(0xFFFFFF));
                     // The tongue's disc is centred on the mouth's lowest point, y = 0.78, so the
                     // overlap keeps only its upper part, from y = 0.68 down.
                     paint.Shape(std::max(mouth, sdf::Circle(p, c + vec2(0.0f, 0.2f), 0.1f)),
                                 Hex(0xFF7B7B));
                     Blush(paint, p, 0.35f);
                 }});
    d.push_back(
        {"Wink", 256, 256, [](Paint& paint, vec2 p) {
             Body(paint, p, 0x9BE564, 0x5FAD41);
             Eye(paint, p, vec2(0.34f, 0.42f), 0.055f);
             paint.Shape(sdf::Arc(p, vec2(0.66f, 0.47f), 0.06f, kPi * 1.1f, kPi * 1.9f, 0.015f),
                         kInk);
             // The arc is uneven on purpose of its angles: its right end is at y = 0.56 and its
             // left end at 0.61, so the smile pulls up towards the winking eye.
             paint.Shape(sdf::Arc(p, vec2(0.56f, 0.5f), 0.14f, kPi * 0.15f, kPi * 0.7f, 0.018f),
                         kInk);
             Blush(paint, p);
         }});
    d.push_back(
        {"Surprise", 256, 256, [](Paint& paint, vec2 p) {
             Body(paint, p, 0x7FDBFF, 0x39A9DB);
             // The eyes are larger than the default 0.055, and the brows' crests at y = 0.26 stay
             // clear of their tops at about 0.355.
             Eyes(paint, p, 0.065f);
             paint.Shape(sdf::Arc(p, vec2(0.34f, 0.36f), 0.1f, kPi * 1.3f, kPi * 1.7f, 0.012f),
                         kInk);
             paint.Shape(sdf::Arc(p, vec2(0.66f, 0.36f), 0.1f, kPi * 1.3f, kPi * 1.7f, 0.012f),
                         kInk);
             paint.Shape(sdf::Ellipse(p, vec2(0.5f, 0.68f), vec2(0.06f, 0.08f)), Hex(0x6B1E1E));
         }});
    d.push_back(
        {"Angry", 256, 256, [](Paint& paint, vec2 p) {
             Body(paint, p, 0xFF6B6B, 0xC44536);
             Eyes(paint, p, 0.05f);
             // The brows drop from y = 0.28 outside to 0.35 near the middle, which makes the
             // scowl; "Tears" slopes its brows the other way.
             paint.Shape(sdf::Segment(p, vec2(0.24f, 0.28f), vec2(0.42f, 0.35f), 0.016f), kInk);
             paint.Shape(sdf::Segment(p, vec2(0.76f, 0.28f), vec2(0.58f, 0.35f), 0.016f), kInk);
             // A frown is the top of a circle centred below the mouth: the crest is at 0.82 - 0.16
             // = 0.66 and the ends hang at about 0.69.
             paint.Shape(sdf::Arc(p, vec2(0.5f, 0.82f), 0.16f, kPi * 1.3f, kPi * 1.7f, 0.018f),
                         kInk);
         }});
    d.push_back(
        {"Cool", 256, 256, [](Paint& paint, vec2 p) {
             Body(paint, p, 0x48CAE4, 0x0096C7);
             const float lensL = sdf::RoundBox(p, vec2(0.33f, 0.42f), vec2(0.13f, 0.08f), 0.05f);
             const float lensR = sdf::RoundBox(p, vec2(0.67f, 0.42f), vec2(0.13f, 0.08f), 0.05f);
             paint.Shape(sdf::Segment(p, vec2(0.14f, 0.38f), vec2(0.86f, 0.38f), 0.015f),
                         Hex(0x111111));
             // The smaller of two distances joins the shapes, so both lenses are painted in one
             // call. The bar above has the same colour and merges with them.
             paint.Shape(std::min(lensL, lensR), Hex(0x111111));
             // Both glints start 0.06 from the left edge of their lens, so they are shifted copies
             // and not mirrored, as if lit from one side.
             paint.Shape(sdf::Segment(p, vec2(0.26f, 0.39f), vec2(0.32f, 0.39f), 0.012f),
                         Hex(0xFFFFFF, 0.7f));
             paint.Shape(sdf::Segment(p, vec2(0.60f, 0.39f), vec2(0.66f, 0.39f), 0.012f),
                         Hex(0xFFFFFF, 0.7f));
             paint.Shape(sdf::Arc(p, vec2(0.54f, 0.56f), 0.13f, kPi * 0.2f, kPi * 0.6f, 0.018f),
                         kInk);
         }});
    d.push_back(
        {"Tongue", 256, 256, [](Paint& paint, vec2 p) {
             Body(paint, p, 0xF9C74F, 0xF8961E);
             Eyes(paint, p);
             const vec2 c{0.5f, 0.6f};
             // The tongue goes down before the mouth so that the smile's line crosses over its
             // upper part at about y = 0.65.
             paint.Shape(sdf::Ellipse(p, c + vec2(0.03f, 0.1f), vec2(0.07f, 0.09f)), Hex(0xF25C78));
             paint.Shape(sdf::Segment(p, c + vec2(0.03f, 0.06f), c + vec2(0.03f, 0.13f), 0.008f),
                         Hex(0xC0394F));
             paint.Shape(sdf::Arc(p, vec2(0.5f, 0.5f), 0.15f, kPi * 0.2f, kPi * 0.8f, 0.018f),
                         kInk);
         }});
    d.push_back({"Love", 256, 256, [](Paint& paint, vec2 p) {
                     Body(paint, p, 0xFFC8DD, 0xF49CBB);
                     paint.Shape(sdf::Heart(p, vec2(0.33f, 0.42f), 0.17f), Hex(0xE63946));
                     paint.Shape(sdf::Heart(p, vec2(0.67f, 0.42f), 0.17f), Hex(0xE63946));
                     // Each highlight is 0.03 left of its heart's centre and 0.04 above it, and
                     // must follow the hearts to stay visible.
                     paint.Shape(sdf::Circle(p, vec2(0.3f, 0.38f), 0.015f), Hex(0xFFFFFF, 0.9f));
                     paint.Shape(sdf::Circle(p, vec2(0.64f, 0.38f), 0.015f), Hex(0xFFFFFF, 0.9f));
                     Smile(paint, p, 0.13f);
                 }});
    d.push_back(
        {"Tears", 256, 256, [](Paint& paint, vec2 p) {
             Body(paint, p, 0xA0C4FF, 0x6A8EDB);
             Eyes(paint, p, 0.05f);
             paint.Shape(sdf::Segment(p, vec2(0.25f, 0.32f), vec2(0.41f, 0.28f), 0.013f), kInk);
             paint.Shape(sdf::Segment(p, vec2(0.75f, 0.32f), vec2(0.59f, 0.28f), 0.013f), kInk);
             const auto tear = [&](vec2 c) {
                 const vec2 tip[3] = {c + vec2(-0.03f, 0.0f), c + vec2(0.03f, 0.0f),
                                      c + vec2(0.0f, -0.06f)};
                 // The drop is a disc joined to a triangle. The triangle's base is as wide as the
                 // disc, 0.06, and lies across its centre, and its tip is 0.06 above.
                 return std::min(sdf::Circle(p, c, 0.03f), sdf::Polygon(p, tip));
             };
             paint.Shape(tear(vec2(0.32f, 0.56f)), Hex(0x4CC9F0));
             paint.Shape(tear(vec2(0.68f, 0.56f)), Hex(0x4CC9F0));
             paint.Shape(sdf::Arc(p, vec2(0.5f, 0.8f), 0.12f, kPi * 1.25f, kPi * 1.75f, 0.018f),
                         kInk);
         }});
    d.push_back(
        {"Dizzy", 256, 256, [](Paint& paint, vec2 p) {
             Body(paint, p, 0xD0F4DE, 0x8CC7A1);
             for (vec2 c : {vec2(0.34f, 0.42f), vec2(0.66f, 0.42f)}) {
                 // This stroke and the next cross at c, so each eye becomes an X.
                 paint.Shape(sdf::Segment(p, c - vec2(0.05f), c + vec2(0.05f), 0.014f), kInk);
                 paint.Shape(
                     sdf::Segment(p, c + vec2(-0.05f, 0.05f), c + vec2(0.05f, -0.05f), 0.014f),
                     kInk);
             }
             // A wobbly mouth.
             const float y = 0.68f + 0.02f * std::sin((p.x - 0.36f) * 2.0f * kPi / 0.14f);
             // The first term keeps a band 0.012 to either side of the wave, and the second cuts
             // it to x from 0.36 to 0.64. That width of 0.28 holds two full waves of 0.14.
             paint.Shape(std::max(std::abs(p.y - y) - 0.012f, std::abs(p.x - 0.5f) - 0.14f), kInk);
             paint.Shape(sdf::Star(p, vec2(0.2f, 0.2f), 0.05f), Hex(0xFFD60A));
             paint.Shape(sdf::Star(p, vec2(0.82f, 0.18f), 0.04f), Hex(0xFFD60A));
         }});
    d.push_back(
        {"Kitty", 256, 256, [](Paint& paint, vec2 p) {
             Body(paint, p, 0xF6BD60, 0xD68C45);
             // The corners of the two ears mirror each other: an x of 0.12, 0.2 or 0.36 here is
             // 0.88, 0.8 or 0.64 there. A change to one ear needs the same change in the other.
             const vec2 earL[3] = {vec2(0.12f, 0.3f), vec2(0.2f, 0.06f), vec2(0.36f, 0.2f)};
             const vec2 earR[3] = {vec2(0.64f, 0.2f), vec2(0.8f, 0.06f), vec2(0.88f, 0.3f)};
             paint.Shape(sdf::Polygon(p, earL), Hex(0xF28482));
             paint.Shape(sdf::Polygon(p, earR), Hex(0xF28482));
             Eyes(paint, p, 0.05f);
             const vec2 nose[3] = {vec2(0.46f, 0.54f), vec2(0.54f, 0.54f), vec2(0.5f, 0.59f)};
             paint.Shape(sdf::Polygon(p, nose), Hex(0xE56B6F));
             // Two lower half circles of radius 0.045 have their centres 0.09 apart, so they meet
             // at x = 0.5, just below the nose's tip at y = 0.59.
             paint.Shape(sdf::Arc(p, vec2(0.455f, 0.6f), 0.045f, 0.0f, kPi, 0.012f), kInk);
             paint.Shape(sdf::Arc(p, vec2(0.545f, 0.6f), 0.045f, 0.0f, kPi, 0.012f), kInk);
             // The sign s mirrors the whiskers about the middle: -1 draws the left pair and 1 the
             // right. The upper one rises outwards and the lower one falls.
             for (float s : {-1.0f, 1.0f}) {
                 paint.Shape(sdf::Segment(p, vec2(0.5f + s * 0.16f, 0.6f),
                                          vec2(0.5f + s * 0.36f, 0.56f), 0.006f),
                             kInk);
                 paint.Shape(sdf::Segment(p, vec2(0.5f + s * 0.16f, 0.64f),
                                          vec2(0.5f + s * 0.36f, 0.66f), 0.006f),
                             kInk);
             }
         }});
    d.push_back({"Robot", 256, 256, [](Paint& paint, vec2 p) {
                     Body(paint, p, 0xADB5BD, 0x6C757D);
                     // The dark plate comes before the eyes and teeth that sit on it. It covers x
                     // from 0.16 to 0.84, which leaves the corner rivets, reaching to 0.145,
                     // outside it.
                     paint.Shape(sdf::RoundBox(p, vec2(0.5f, 0.5f), vec2(0.34f, 0.3f), 0.05f),
                                 Hex(0x343A40));
                     paint.Shape(sdf::RoundBox(p, vec2(0.36f, 0.42f), vec2(0.07f, 0.05f), 0.015f),
                                 Hex(0x80FFDB));
                     paint.Shape(sdf::RoundBox(p, vec2(0.64f, 0.42f), vec2(0.07f, 0.05f), 0.015f),
                                 Hex(0x80FFDB));
                     for (int i = 0; i < 5; ++i) {
                         // The centres run from 0.36 to 0.64 and so balance about 0.5. Each tooth
                         // is 0.044 wide, leaving gaps of 0.026 where the plate shows through.
                         const float x = 0.36f + 0.07f * static_cast<float>(i);
                         paint.Shape(sdf::RoundBox(p, vec2(x, 0.64f), vec2(0.022f, 0.04f), 0.01f),
                                     Hex(0xF8F9FA));
                     }
                     for (vec2 c : {vec2(0.12f, 0.12f), vec2(0.88f, 0.12f), vec2(0.12f, 0.88f),
                                    vec2(0.88f, 0.88f)})
                         paint.Shape(sdf::Circle(p, c, 0.025f), Hex(0x495057));
                 }});
    return d;
}

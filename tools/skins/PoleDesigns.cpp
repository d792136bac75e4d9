// Poles: strips for the jump arc. x runs along the arc (0 to 8, the image being 8 times as
// wide as high) and every design repeats along x with a period that divides 8, so the strip
// tiles seamlessly in the catalogue grid and along the arc.
#include <cmath>

#include "Sdf.h"
#include "SkinDesigns.h"

using glm::vec2;

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 32;

// Position within a repeating period along x, from 0 to period.
float Along(float x, float period) {
    return x - period * std::floor(x / period);
}

// Distance to the middle of repeating diagonal stripes.
float Diagonal(vec2 p, float period, float half) {
    const float t = Along(p.x + p.y, period) - period * 0.5f;
    return (std::abs(t) - half) * 0.7071f;
}

// A round rod: darker towards both edges, a highlight above the middle.
void Rod(Paint& paint, vec2 p) {
    const float e = std::abs(p.y - 0.5f) * 2.0f;
    paint.Shape(-1.0f, Hex(0x000000, 0.28f * e * e));
    paint.Shape(std::abs(p.y - 0.32f) - 0.05f, Hex(0xFFFFFF, 0.3f));
}

SkinDesign Pole(const char* name, SkinDesignFn fn) {
    return {name, kWidth, kHeight, std::move(fn)};
}

}  // namespace

std::vector<SkinDesign> PoleDesigns() {
    std::vector<SkinDesign> d;
    d.push_back(Pole("00", [](Paint& paint, vec2 p) {
        paint.Fill(Hex(0xF8F9FA));
        paint.Shape(Diagonal(p, 1.0f, 0.22f), Hex(0xADB5BD));
        Rod(paint, p);
    }));
    d.push_back(Pole("01", [](Paint& paint, vec2 p) {
        paint.Fill(Hex(0xFFFFFF));
        paint.Shape(Diagonal(p, 1.0f, 0.25f), Hex(0xE63946));
        Rod(paint, p);
    }));
    d.push_back(Pole("02", [](Paint& paint, vec2 p) {
        paint.Fill(Hex(0x03045E));
        const float u = Along(p.x, 1.0f);
        paint.Shape(std::abs(u - 0.5f) - 0.3f, Hex(0x00B4D8));
        paint.Shape(std::abs(u - 0.5f) - 0.12f, Hex(0xCAF0F8));
        Rod(paint, p);
    }));
    d.push_back(Pole("03", [](Paint& paint, vec2 p) {
        // Rainbow bands, one colour per unit.
        static const uint32_t kColors[8] = {0xFF595E, 0xFF924C, 0xFFCA3A, 0x8AC926,
                                            0x52A675, 0x1982C4, 0x6A4C93, 0xC8418C};
        const int i = static_cast<int>(std::floor(Along(p.x, 8.0f)));
        paint.Fill(Hex(kColors[i & 7]));
        Rod(paint, p);
    }));
    d.push_back(Pole("04", [](Paint& paint, vec2 p) {
        paint.Fill(Hex(0xFF006E));
        paint.Shape(sdf::Circle(vec2(Along(p.x, 1.0f), p.y), vec2(0.5f), 0.24f), Hex(0xFFFFFF));
        Rod(paint, p);
    }));
    d.push_back(Pole("05", [](Paint& paint, vec2 p) {
        // Arrows pointing the way the cube jumps.
        paint.Fill(Hex(0x2B9348));
        const vec2 q{Along(p.x, 1.0f), p.y};
        const float arrow = std::abs(q.x - 0.35f - 0.4f * (0.5f - std::abs(q.y - 0.5f))) - 0.12f;
        paint.Shape(arrow * 0.8f, Hex(0xEEEF20));
        Rod(paint, p);
    }));
    d.push_back(Pole("06", [](Paint& paint, vec2 p) {
        paint.Fill(Hex(0x3C096C));
        const float u = Along(p.x, 1.0f);
        const float zig = 0.5f + (std::abs(u - 0.5f) - 0.25f) * 1.2f;
        paint.Shape(std::abs(p.y - zig) * 0.64f - 0.07f, Hex(0xFF9E00));
        Rod(paint, p);
    }));
    d.push_back(Pole("07", [](Paint& paint, vec2 p) {
        paint.Fill(Hex(0x212529));
        const float u = Along(p.x, 2.0f);
        paint.Shape(std::max(std::abs(u - 1.0f) - 0.55f, std::abs(p.y - 0.5f) - 0.14f),
                    Hex(0xFFD60A));
        Rod(paint, p);
    }));
    d.push_back(Pole("08", [](Paint& paint, vec2 p) {
        paint.Fill(Hex(0x0077B6));
        paint.Shape(std::abs(p.y - 0.3f) - 0.07f, Hex(0xFFFFFF));
        paint.Shape(std::abs(p.y - 0.7f) - 0.07f, Hex(0xFFFFFF));
        paint.Shape(std::abs(Along(p.x, 2.0f) - 1.0f) - 0.08f, Hex(0x90E0EF));
        Rod(paint, p);
    }));
    d.push_back(Pole("09", [](Paint& paint, vec2 p) {
        paint.Fill(Hex(0x80ED99));
        const float y = 0.5f + 0.25f * std::sin(p.x * 2.0f * sdf::kPi / 2.0f);
        paint.Shape(std::abs(p.y - y) * 0.6f - 0.06f, Hex(0x22577A));
        Rod(paint, p);
    }));
    d.push_back(Pole("10", [](Paint& paint, vec2 p) {
        // Neon: a dark tube around a bright core.
        paint.Fill(Hex(0x10002B));
        const float e = std::abs(p.y - 0.5f);
        paint.Shape(e - 0.3f, Hex(0xF72585, 0.35f));
        paint.Shape(e - 0.18f, Hex(0xF72585, 0.7f));
        paint.Shape(e - 0.07f, Hex(0xFFE5F1));
    }));
    d.push_back(Pole("11", [](Paint& paint, vec2 p) {
        paint.Fill(Hex(0xFFFFFF));
        const int cx = static_cast<int>(std::floor(Along(p.x, 8.0f) * 2.0f));
        const int cy = p.y < 0.5f ? 0 : 1;
        if (((cx + cy) & 1) == 0)
            paint.Fill(Hex(0x111111));
        Rod(paint, p);
    }));
    return d;
}

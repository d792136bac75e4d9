// Signed distances of the shapes the skins are drawn from: negative inside, in image units
// (the image's height is 1). Header only; every function is pure.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace sdf {

using glm::vec2;

constexpr float kPi = 3.14159265358979f;

inline float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}

inline float Ellipse(vec2 p, vec2 c, vec2 radii) {
    // Scaled circle: exact on the axes, close enough elsewhere for the round shapes drawn here.
    const vec2 q = (p - c) / radii;
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

inline float Box(vec2 p, vec2 c, vec2 half) {
    const vec2 d = glm::abs(p - c) - half;
    return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

inline float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
    return Box(p, c, half - vec2(r)) - r;
}

inline float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

// A stroke along the circle (c, r) from angle a0 to a1 (radians, y pointing down, so angles
// between 0 and pi lie below the centre), with round ends.
inline float Arc(vec2 p, vec2 c, float r, float a0, float a1, float halfWidth) {
    const vec2 d = p - c;
    float a = std::atan2(d.y, d.x);
    while (a < a0)
        a += 2.0f * kPi;
    if (a <= a1)
        return std::abs(glm::length(d) - r) - halfWidth;
    const vec2 e0 = c + r * vec2(std::cos(a0), std::sin(a0));
    const vec2 e1 = c + r * vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

// Convex polygon from its corners in order; exact enough for fills.
template <int N>
inline float Polygon(vec2 p, const vec2 (&v)[N]) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (int i = 0, j = N - 1; i < N; j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

// A five-pointed star around c, outer radius r, one point straight up.
inline float Star(vec2 p, vec2 c, float r, float innerRatio = 0.45f) {
    vec2 v[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float rr = (i % 2 == 0) ? r : r * innerRatio;
        v[i] = c + rr * vec2(std::cos(a), std::sin(a));
    }
    return Polygon(p, v);
}

// A heart centred at c of about `size` across, point down.
inline float Heart(vec2 p, vec2 c, float size) {
    const float s = size * 0.5f;
    const float lobes = std::min(Circle(p, c + vec2(-0.5f, -0.3f) * s, 0.55f * s),
                                 Circle(p, c + vec2(0.5f, -0.3f) * s, 0.55f * s));
    const vec2 tri[3] = {c + vec2(-1.02f, -0.1f) * s, c + vec2(1.02f, -0.1f) * s,
                         c + vec2(0.0f, 1.0f) * s};
    return std::min(lobes, Polygon(p, tri));
}

// Position inside a repeating cell of size `cell`, centred on the cell.
inline vec2 Repeat(vec2 p, vec2 cell) {
    return p - cell * glm::floor(p / cell) - cell * 0.5f;
}

inline vec2 Rotate(vec2 p, vec2 c, float angle) {
    const float s = std::sin(angle), k = std::cos(angle);
    const vec2 d = p - c;
    return c + vec2(k * d.x - s * d.y, s * d.x + k * d.y);
}

}  // namespace sdf

#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Faces of the unit cube: outward normal and the directions of u and v on it, with
// right x up = -normal. Triangles then wind clockwise seen from outside, the front-face order
// of a left-handed view (+x right, +y up, looking along +z), and the -z face, first, reads
// unmirrored to a camera looking along +z.
struct Face {
    glm::vec3 normal;
    glm::vec3 right;
    glm::vec3 up;
};

constexpr Face kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

// frontOnly: every face but -z maps to uv (0, 0), the texture's first texel.
Mesh Build(const glm::vec3& size, const glm::vec4& color, bool frontOnly) {
    Mesh m;
    m.positions.reserve(24);
    m.normals.reserve(24);
    m.uvs.reserve(24);
    m.colors.reserve(24);
    m.indices.reserve(36);
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        const Face& face = kFaces[f];
        const uint16_t base = static_cast<uint16_t>(m.positions.size());
        for (const glm::vec2& c : corners) {
            const glm::vec3 p =
                face.normal * 0.5f + face.right * (c.x - 0.5f) + face.up * (c.y - 0.5f);
            m.positions.push_back(p * size);
            m.normals.push_back(face.normal);
            // Images are uploaded top row first, so v runs down the face: a picture stands
            // upright on every side.
            m.uvs.push_back(frontOnly && f != 0 ? glm::vec2(0.0f) : glm::vec2(c.x, 1.0f - c.y));
            m.colors.push_back(color);
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            m.indices.push_back(static_cast<uint16_t>(base + i));
    }
    return m;
}

// Appends one flat triangle, wound clockwise seen from the side `outward` points to.
void FlatTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward,
                  const glm::vec4& color) {
    if (glm::dot(glm::cross(b - a, c - a), outward) > 0.0f)
        std::swap(b, c);
    const glm::vec3 n = glm::normalize(outward);
    for (const glm::vec3& p : {a, b, c}) {
        m.indices.push_back(static_cast<uint16_t>(m.positions.size()));
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(glm::vec2(0.0f));
        m.colors.push_back(color);
    }
}

}  // namespace

Mesh Mesh::Coin(float diameter, float thickness, int segments, const CoinColors& colors) {
    Mesh m;
    const int n = std::clamp(segments, 6, 48);
    const float radius = diameter * 0.5f;
    // The face is a disc at full thickness, the rim a bevel from it out to the thinner edge.
    const float inner = radius * 0.78f;
    const float half = thickness * 0.5f, edgeHalf = half * 0.55f;
    const auto ring = [n](int i, float r, float z) {
        const float a = 6.2831853f * static_cast<float>(i % n) / static_cast<float>(n);
        return glm::vec3(std::cos(a) * r, std::sin(a) * r, z);
    };
    m.positions.reserve(static_cast<size_t>(n) * 30);
    for (int i = 0; i < n; ++i) {
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec3 axis(0.0f, 0.0f, side);
            FlatTriangle(m, glm::vec3(0.0f, 0.0f, half * side), ring(i, inner, half * side),
                         ring(i + 1, inner, half * side), axis, colors.face);
            // The bevel's outward direction: away from the axis and toward its face.
            const glm::vec3 mid = (ring(i, 1.0f, 0.0f) + ring(i + 1, 1.0f, 0.0f)) * 0.5f;
            const glm::vec3 bevel =
                glm::normalize(mid) * (half - edgeHalf) + axis * (radius - inner);
            const glm::vec3 a = ring(i, inner, half * side), b = ring(i + 1, inner, half * side);
            const glm::vec3 c = ring(i + 1, radius, edgeHalf * side),
                            d = ring(i, radius, edgeHalf * side);
            FlatTriangle(m, a, b, c, bevel, colors.rim);
            FlatTriangle(m, a, c, d, bevel, colors.rim);
        }
        const glm::vec3 mid = (ring(i, 1.0f, 0.0f) + ring(i + 1, 1.0f, 0.0f)) * 0.5f;
        const glm::vec3 a = ring(i, radius, -edgeHalf), b = ring(i + 1, radius, -edgeHalf);
        const glm::vec3 c = ring(i + 1, radius, edgeHalf), d = ring(i, radius, edgeHalf);
        FlatTriangle(m, a, b, c, mid, colors.edge);
        FlatTriangle(m, a, c, d, mid, colors.edge);
    }
    return m;
}

Mesh Mesh::Cube(bool frontOnly) {
    return Build(glm::vec3(1.0f), glm::vec4(1.0f), frontOnly);
}

Mesh Mesh::Box(const glm::vec3& size, const glm::vec4& color) {
    return Build(size, color, false);
}

}  // namespace engine

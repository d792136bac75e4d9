#include "engine/render/Mesh.h"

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

}  // namespace

Mesh Mesh::Cube(bool frontOnly) {
    return Build(glm::vec3(1.0f), glm::vec4(1.0f), frontOnly);
}

Mesh Mesh::Box(const glm::vec3& size, const glm::vec4& color) {
    return Build(size, color, false);
}

}  // namespace engine

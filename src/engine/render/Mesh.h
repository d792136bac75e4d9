// Mesh: triangles with per-vertex positions, normals, texture coordinates and colours. Game
// code builds and recolours meshes; the renderer uploads them when `version` changes.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint16_t> indices;
    uint32_t version = 0;  // bump after changing data

    // A unit cube centred on the origin (24 vertices, 36 indices). With frontOnly, only the
    // face toward -z shows the whole texture; the others show its first texel (uv 0, 0).
    // Triangles wind clockwise seen from outside (front faces of a left-handed view).
    static Mesh Cube(bool frontOnly);
    // A box of the given size centred on the origin, with every vertex of `color`.
    static Mesh Box(const glm::vec3& size, const glm::vec4& color);
    // A coin centred on the origin, its faces toward -z and +z: a short cylinder of
    // `segments` sides whose faces are discs ringed by a bevelled rim down to the edge. Flat
    // shaded, wound like Cube.
    struct CoinColors {
        glm::vec4 face{1.0f};
        glm::vec4 rim{1.0f};
        glm::vec4 edge{1.0f};
    };
    static Mesh Coin(float diameter, float thickness, int segments, const CoinColors& colors);
};

}  // namespace engine

// Winding checks for convex meshes. The renderer's view is left-handed and keeps triangles
// that turn counter-clockwise on screen, so a face seen from outside must have
// (b - a) x (c - a) pointing into the mesh, against its outward normal.
#pragma once

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"

namespace mesh_winding {

// Triangles that would be culled although they face outward; 0 for a mesh that draws right.
inline int WrongWayTriangles(const engine::Mesh& m) {
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : m.positions)
        centre += p;
    centre /= static_cast<float>(m.positions.size());
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        const glm::vec3& b = m.positions[m.indices[i + 1]];
        const glm::vec3& c = m.positions[m.indices[i + 2]];
        const glm::vec3 turn = glm::cross(b - a, c - a);
        const glm::vec3 outward = (a + b + c) / 3.0f - centre;
        // The stored normals must agree with the faces they shade.
        const glm::vec3 normal =
            m.normals.size() > m.indices[i] ? m.normals[m.indices[i]] : outward;
        if (glm::dot(turn, outward) >= 0.0f || glm::dot(normal, outward) <= 0.0f)
            ++wrong;
    }
    return wrong;
}

}  // namespace mesh_winding

// The engine's generated boxes and coins wind every face the way the renderer keeps it from
// outside, so back faces can be culled.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"
#include "support/MeshWinding.h"

namespace {

TEST(MeshWindingTest, GeneratedBoxesFaceOutward) {
    const struct {
        const char* name;
        engine::Mesh mesh;
    } kCases[] = {
        {"cube with a picture on its front", engine::Mesh::Cube(true)},
        {"cube with a picture on every face", engine::Mesh::Cube(false)},
        {"flat wide box", engine::Mesh::Box({2.0f, 0.2f, 3.0f}, glm::vec4(1.0f))},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.mesh.indices.size(), 36u);
        EXPECT_EQ(mesh_winding::WrongWayTriangles(c.mesh), 0);
    }
}

// A coin is round and convex: every facet faces out, its outline is a circle of the asked
// diameter, and from either face it shows a disc ringed by its rim.
TEST(MeshWindingTest, CoinsAreRoundAndFaceOutward) {
    const engine::Mesh::CoinColors colors{
        {1.0f, 0.8f, 0.2f, 1.0f}, {1.0f, 0.9f, 0.4f, 1.0f}, {0.7f, 0.5f, 0.1f, 1.0f}};
    const struct {
        const char* name;
        float diameter, thickness;
        int segments;
    } kCases[] = {
        {"the game's coin", 1.0f, 0.2f, 24},
        {"a thick small coin", 0.4f, 0.3f, 12},
        {"too few sides asked", 1.0f, 0.1f, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const engine::Mesh m = engine::Mesh::Coin(c.diameter, c.thickness, c.segments, colors);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(mesh_winding::WrongWayTriangles(m), 0);
        float outline = 0.0f, depth = 0.0f;
        for (const glm::vec3& p : m.positions) {
            outline = std::max(outline, glm::length(glm::vec2(p.x, p.y)));
            depth = std::max(depth, std::abs(p.z));
        }
        EXPECT_NEAR(outline, c.diameter * 0.5f, 1e-4f);
        EXPECT_NEAR(depth, c.thickness * 0.5f, 1e-4f);
        bool faceColour = false, rimColour = false;
        for (size_t i = 0; i < m.positions.size(); ++i) {
            if (m.normals[i].z < -0.99f)
                faceColour |= m.colors[i] == colors.face;
            else if (m.normals[i].z < -0.1f)
                rimColour |= m.colors[i] == colors.rim;
        }
        EXPECT_TRUE(faceColour);
        EXPECT_TRUE(rimColour);
    }
}

TEST(MeshWindingTest, TheCheckCatchesAFaceTurnedInside) {
    engine::Mesh m = engine::Mesh::Cube(false);
    std::swap(m.indices[1], m.indices[2]);
    EXPECT_EQ(mesh_winding::WrongWayTriangles(m), 1);
}

}  // namespace

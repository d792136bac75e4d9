// The engine's generated boxes wind every face the way the renderer keeps it from outside, so
// back faces can be culled.
#include <gtest/gtest.h>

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

TEST(MeshWindingTest, TheCheckCatchesAFaceTurnedInside) {
    engine::Mesh m = engine::Mesh::Cube(false);
    std::swap(m.indices[1], m.indices[2]);
    EXPECT_EQ(mesh_winding::WrongWayTriangles(m), 1);
}

}  // namespace

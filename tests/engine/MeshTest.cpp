// Cube meshes as skins see them: pictures stand upright and unmirrored on the front, and a
// front-only cube colours its other sides with the picture's first texel.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace {

// Images are uploaded top row first: v = 0 is the picture's top, u = 0 its left.
TEST(MeshTest, PicturesStandUprightOnEveryFaceOfTheCube) {
    const engine::Mesh m = engine::Mesh::Cube(false);
    ASSERT_EQ(m.positions.size(), 24u);
    for (size_t face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const glm::vec3 n = m.normals[face * 4];
        if (n.y != 0.0f)
            continue;  // top and bottom have no up
        for (size_t a = face * 4; a < face * 4 + 4; ++a) {
            for (size_t b = face * 4; b < face * 4 + 4; ++b) {
                if (m.positions[a].y > m.positions[b].y) {
                    EXPECT_LT(m.uvs[a].y, m.uvs[b].y);
                }
            }
        }
    }
    // The front (-z), seen by a camera looking along +z, reads left to right along +x.
    for (size_t a = 0; a < 4; ++a) {
        for (size_t b = 0; b < 4; ++b) {
            if (m.positions[a].x < m.positions[b].x) {
                EXPECT_LT(m.uvs[a].x, m.uvs[b].x);
            }
        }
    }
}

TEST(MeshTest, FrontOnlyCubeShowsTheFirstTexelOnItsOtherSides) {
    const engine::Mesh m = engine::Mesh::Cube(true);
    for (size_t i = 4; i < m.uvs.size(); ++i)
        EXPECT_EQ(m.uvs[i], glm::vec2(0.0f));
    EXPECT_NE(m.uvs[0], m.uvs[2]);
}

}  // namespace

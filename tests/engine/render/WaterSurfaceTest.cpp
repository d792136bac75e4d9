// The sea keeps every cell a view can show when it leaves out those outside it: each cell,
// lifted anywhere within the wave height, is checked at many points against the view volume.
#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include <nlohmann/json.hpp>

#include "engine/render/WaterSurface.h"

namespace {

// The test is made in clip space before the divide by w: a point behind the eye has w at or below
// zero and is refused, and comparing x, y and z with w itself saves the division.
bool Inside(const glm::vec4& c) {
    return c.w > 0.0f && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
}

TEST(WaterSurfaceTest, CellsInViewKeepEveryVisibleCell) {
    const glm::mat4 portrait = glm::perspective(glm::radians(48.5f), 0.5625f, 0.3f, 1000.0f);
    // The sea's rest plane lies at world y -7, so the case with its eye at y -7 looks along the
    // water itself.
    const glm::mat4 sea = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -7.0f, 38.0f));
    const struct {
        const char* name;
        glm::mat4 viewProj, model;
        // Without an upper bound, keeping the whole grid would pass the visibility check. The
        // lower bound shows that the camera does keep some sea; 1 and 1 mean the full grid, 0 and
        // 0 none of it.
        float keptAtMost;  // share of all cells
        float keptAtLeast;
    } kCases[] = {
        {"a low camera looking along the diagonal",
         portrait * glm::lookAt(glm::vec3(-21.8f, 9.2f, -21.1f), glm::vec3(60.0f, 0.0f, 34.0f),
                                glm::vec3(0.0f, 1.0f, 0.0f)),
         sea, 0.4f, 0.05f},
        {"standing in the waves, looking along -x",
         portrait * glm::lookAt(glm::vec3(10.0f, -7.0f, 30.0f), glm::vec3(-50.0f, -7.0f, 31.0f),
                                glm::vec3(0.0f, 1.0f, 0.0f)),
         sea, 0.5f, 0.02f},
        {"high above, looking straight down",
         portrait * glm::lookAt(glm::vec3(5.0f, 60.0f, 40.0f), glm::vec3(5.0f, -7.0f, 40.0f),
                                glm::vec3(0.0f, 0.0f, 1.0f)),
         sea, 0.5f, 0.02f},
        {"far enough to see it all",
         portrait * glm::lookAt(glm::vec3(0.0f, 400.0f, -300.0f), glm::vec3(0.0f, -7.0f, 38.0f),
                                glm::vec3(0.0f, 1.0f, 0.0f)),
         sea, 1.0f, 1.0f},
        {"looking up into the sky",
         portrait * glm::lookAt(glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(0.0f, 100.0f, 1.0f),
                                glm::vec3(0.0f, 0.0f, 1.0f)),
         sea, 0.0f, 0.0f},
        {"a tilted, scaled sea",
         portrait * glm::lookAt(glm::vec3(-21.8f, 9.2f, -21.1f), glm::vec3(60.0f, 0.0f, 34.0f),
                                glm::vec3(0.0f, 1.0f, 0.0f)),
         glm::scale(glm::rotate(sea, 0.3f, glm::vec3(1.0f, 0.2f, 0.0f)),
                    glm::vec3(0.5f, 1.0f, 1.5f)),
         0.6f, 0.02f},
    };
    engine::WaterSurface surface;
    surface.Configure({{"size", {240.0f, 136.0f}}, {"cells", {56, 30}}, {"waveHeight", 0.45f}});
    const glm::ivec2 cells = surface.meshCells();
    ASSERT_EQ(cells, glm::ivec2(56, 30));
    const auto& positions = surface.mesh().positions;
    // A row of 56 cells has 57 vertices, so the vertex at column x of row z has the index z * 57 +
    // x.
    const int vx = cells.x + 1;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const glm::mat4 toClip = c.viewProj * c.model;
        // With w at 0 the camera's translation drops out, leaving a pure offset in clip space. It
        // skips the model matrix, so waves rise along the world's y even on the tilted sea.
        const glm::vec4 lift = c.viewProj * glm::vec4(0.0f, surface.waveHeight, 0.0f, 0.0f);
        std::vector<glm::ivec2> columns;
        surface.CellsInView(toClip, lift, columns);
        ASSERT_EQ(columns.size(), static_cast<size_t>(cells.y));
        int kept = 0;
        for (int z = 0; z < cells.y; ++z) {
            const glm::ivec2 range = columns[static_cast<size_t>(z)];
            // The range is half-open and may be empty, with both ends equal. Checking its order
            // first keeps the sum below from taking in negative counts.
            ASSERT_LE(0, range.x);
            ASSERT_LE(range.x, range.y);
            ASSERT_LE(range.y, cells.x);
            kept += range.y - range.x;
            for (int x = 0; x < cells.x; ++x) {
                // Only the cells left out are tested; keeping one that is out of view is allowed,
                // within the share checked at the end.
                if (x >= range.x && x < range.y)
                    continue;
                // Opposite corners of the cell: for column 0 of row 1 these are vertices 57 and
                // 115.
                const glm::vec3 lo = positions[static_cast<size_t>(z * vx + x)];
                const glm::vec3 hi = positions[static_cast<size_t>((z + 1) * vx + x + 1)];
                bool seen = false;
                // Seven by seven points, edges included, at five heights make up to 245 samples a
                // cell.
                for (int i = 0; i <= 6 && !seen; ++i) {
                    for (int j = 0; j <= 6 && !seen; ++j) {
                        const glm::vec3 p(lo.x + (hi.x - lo.x) * static_cast<float>(i) / 6.0f, 0.0f,
                                          lo.z + (hi.z - lo.z) * static_cast<float>(j) / 6.0f);
                        // The transform is linear, so adding s times the lift after it equals
                        // moving the point before it, from a full wave down to a full wave up.
                        for (float s : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
                            seen = seen || Inside(toClip * glm::vec4(p, 1.0f) + s * lift);
                    }
                }
                EXPECT_FALSE(seen) << "row " << z << " column " << x << " is in view but left out";
            }
        }
        // Of 56 * 30 = 1680 cells, a share of 0.4 allows 672 and 0.05 asks for 84.
        const float share = static_cast<float>(kept) / static_cast<float>(cells.x * cells.y);
        EXPECT_LE(share, c.keptAtMost);
        EXPECT_GE(share, c.keptAtLeast);
    }
}

}  // namespace

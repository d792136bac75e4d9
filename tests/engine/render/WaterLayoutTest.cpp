// The sea's indexed layout draws exactly the facets of its triangle list: the same corners in
// the same cyclic order, each coloured by a vertex that carries that very triangle, with about
// one vertex per triangle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <set>

#include "engine/render/WaterLayout.h"
#include "engine/render/WaterSurface.h"

namespace {

using Corners = std::array<uint16_t, 3>;

// The rotation of a triangle's corners that starts at its smallest index.
Corners Canonical(Corners t) {
    while (t[0] > t[1] || t[0] > t[2])
        t = {t[1], t[2], t[0]};
    return t;
}

std::vector<uint16_t> Grid(int cellsX, int cellsZ) {
    engine::WaterSurface surface;
    surface.Configure({{"cells", {cellsX, cellsZ}}});
    return surface.mesh().indices;
}

TEST(WaterLayoutTest, EveryFacetKeepsItsCornersAndItsOwnColour) {
    struct Case {
        const char* name;
        std::vector<uint16_t> triangles;
        size_t vertexCount;
        size_t expectedTriangles;
    };
    const Case kCases[] = {
        {"the game's sea", Grid(56, 30), 57 * 31, 56 * 30 * 2},
        {"one cell", Grid(1, 1), 4, 2},
        {"one row", Grid(9, 1), 20, 18},
        {"one column", Grid(1, 7), 16, 14},
        {"odd grid", Grid(7, 5), 48, 70},
        {"a triangle naming a missing position is left out", {0, 1, 2, 2, 1, 9, 1, 3, 2}, 4, 2},
        {"a trailing part of a triangle is ignored", {0, 1, 2, 0, 2}, 3, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<Corners> kept;
        std::set<Corners> known;
        for (size_t i = 0; i + 2 < c.triangles.size(); i += 3) {
            const Corners t = {c.triangles[i], c.triangles[i + 1], c.triangles[i + 2]};
            if (t[0] < c.vertexCount && t[1] < c.vertexCount && t[2] < c.vertexCount) {
                kept.push_back(t);
                known.insert(Canonical(t));
            }
        }
        ASSERT_EQ(kept.size(), c.expectedTriangles);
        const engine::WaterLayout layout(c.triangles, c.vertexCount);
        const auto& v = layout.vertices();
        const auto& idx = layout.indices();
        ASSERT_EQ(idx.size(), kept.size() * 3);
        for (uint32_t i : idx)
            ASSERT_LT(i, v.size());
        for (size_t t = 0; t < kept.size(); ++t) {
            SCOPED_TRACE(t);
            const auto& a = v[idx[t * 3]];
            const auto& b = v[idx[t * 3 + 1]];
            const auto& last = v[idx[t * 3 + 2]];
            // Drawn in the list's order, with the same corners in the same cyclic order.
            EXPECT_EQ(Canonical({a.own, b.own, last.own}), Canonical(kept[t]));
            // The provoking vertex works out this triangle's colour, from its corners in the
            // order the plain list gives them: itself, then the first two.
            EXPECT_EQ(last.next, a.own);
            EXPECT_EQ(last.after, b.own);
        }
        // No vertex works out a colour from corners that are no triangle.
        for (const auto& x : v)
            EXPECT_EQ(known.count(Canonical({x.own, x.next, x.after})), 1u)
                << x.own << " " << x.next << " " << x.after;
        // About one vertex per triangle, rather than three.
        EXPECT_LE(v.size(), kept.size() + kept.size() / 8 + 2);
    }
}

}  // namespace

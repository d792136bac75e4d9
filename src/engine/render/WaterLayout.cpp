#include "engine/render/WaterLayout.h"

#include <array>
#include <limits>

namespace engine {

WaterLayout::WaterLayout(const std::vector<uint16_t>& triangles, size_t vertexCount) {
    std::vector<std::array<uint16_t, 3>> tris;
    tris.reserve(triangles.size() / 3);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::array<uint16_t, 3> t = {triangles[i], triangles[i + 1], triangles[i + 2]};
        if (t[0] < vertexCount && t[1] < vertexCount && t[2] < vertexCount)
            tris.push_back(t);
    }
    // How many triangles still to come touch each position, and the vertex standing there.
    std::vector<uint32_t> ahead(vertexCount, 0);
    for (const auto& t : tris)
        for (uint16_t p : t)
            ++ahead[p];
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> at(vertexCount, kNone);

    // Each triangle's own vertex stands, where it can, at a corner no vertex stands at yet,
    // the one fewest later triangles could still take: then the other corners rarely need a
    // vertex of their own.
    vertices_.reserve(tris.size() + tris.size() / 16 + 16);
    std::vector<uint8_t> last(tris.size(), 2);
    for (size_t i = 0; i < tris.size(); ++i) {
        const auto& t = tris[i];
        int pick = -1;
        for (int k : {2, 0, 1}) {
            if (at[t[k]] == kNone && (pick < 0 || ahead[t[k]] < ahead[t[pick]]))
                pick = k;
        }
        if (pick < 0)
            pick = 2;
        for (uint16_t p : t)
            --ahead[p];
        last[i] = static_cast<uint8_t>(pick);
        const auto id = static_cast<uint32_t>(vertices_.size());
        vertices_.push_back({t[pick], t[(pick + 1) % 3], t[(pick + 2) % 3]});
        if (at[t[pick]] == kNone)
            at[t[pick]] = id;
    }
    indices_.reserve(tris.size() * 3);
    for (size_t i = 0; i < tris.size(); ++i) {
        const auto& t = tris[i];
        const int k = last[i];
        for (int j : {1, 2}) {
            const uint16_t p = t[(k + j) % 3];
            if (at[p] == kNone) {
                // A corner no triangle's own vertex stands at: a vertex of its own, which
                // carries this triangle's corners so its (unseen) colour is a real one.
                at[p] = static_cast<uint32_t>(vertices_.size());
                vertices_.push_back({p, t[(k + j + 1) % 3], t[(k + j + 2) % 3]});
            }
            indices_.push_back(at[p]);
        }
        indices_.push_back(static_cast<uint32_t>(i));
    }
}

}  // namespace engine

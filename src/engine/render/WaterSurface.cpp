/*
 * Turns JSON settings into a flat grid of triangles and works out which of its cells a view may
 * show. Configure takes over the settings it recognises and rebuilds at once; Awake builds from
 * the current fields when there is no mesh yet. Build clamps the public size and cell counts in
 * place, then records what it used in meshCells_ and meshSize_. CellsInView reads those records,
 * so its ranges still match the mesh if the public fields change afterwards.
 */
#include "engine/render/WaterSurface.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A vertex grid must stay within 16-bit indices.
constexpr int kMaxCells = 250;
}  // namespace

WaterSurface::WaterSurface() {
    material.shader = "water";
    material.SetColor("_FresColor", glm::vec4(0.1f, 0.25f, 0.35f, 1.0f));
}

void WaterSurface::Configure(const nlohmann::json& p) {
    // A value of another shape or type leaves both numbers as they were, so the current fields
    // serve as defaults.
    auto pair = [&p](const char* key, float& a, float& b) {
        auto it = p.find(key);
        if (it != p.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
            (*it)[1].is_number()) {
            a = (*it)[0].get<float>();
            b = (*it)[1].get<float>();
        }
    };
    pair("size", size.x, size.y);
    // The counts pass through floats to share the helper; the casts drop any fraction, so 48.9
    // gives 48 cells.
    float cx = static_cast<float>(cellsX), cz = static_cast<float>(cellsZ);
    pair("cells", cx, cz);
    cellsX = static_cast<int>(cx);
    cellsZ = static_cast<int>(cz);
    auto number = [&p](const char* key, float& out) {
        if (auto it = p.find(key); it != p.end() && it->is_number())
            out = it->get<float>();
    };
    number("waveHeight", waveHeight);
    number("waveLength", waveLength);
    number("waveSpeed", waveSpeed);
    if (auto it = p.find("followCamera"); it != p.end() && it->is_boolean())
        followCamera = it->get<bool>();
    if (auto it = p.find("color"); it != p.end() && it->is_array() && it->size() == 4) {
        bool numbers = true;
        // A single entry that is not a number leaves the whole tint unchanged.
        for (const auto& v : *it)
            numbers = numbers && v.is_number();
        if (numbers)
            material.SetColor("_FresColor",
                              glm::vec4((*it)[0].get<float>(), (*it)[1].get<float>(),
                                        (*it)[2].get<float>(), (*it)[3].get<float>()));
    }
    Build();
}

void WaterSurface::Awake() {
    if (mesh_.positions.empty())
        Build();
}

void WaterSurface::Build() {
    // At the upper limit the grid has 251 * 251 = 63001 vertices, which 16-bit indices can still
    // name. The lower limits keep the divisions by cell count, here and in cellSizeX, away from
    // zero.
    cellsX = std::clamp(cellsX, 1, kMaxCells);
    cellsZ = std::clamp(cellsZ, 1, kMaxCells);
    size.x = std::max(size.x, 0.01f);
    size.y = std::max(size.y, 0.01f);
    const int vx = cellsX + 1, vz = cellsZ + 1;
    mesh_ = Mesh{};
    mesh_.positions.reserve(static_cast<size_t>(vx * vz));
    mesh_.normals.reserve(static_cast<size_t>(vx * vz));
    mesh_.uvs.reserve(static_cast<size_t>(vx * vz));
    mesh_.colors.reserve(static_cast<size_t>(vx * vz));
    for (int z = 0; z < vz; ++z) {
        for (int x = 0; x < vx; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cellsX);
            const float v = static_cast<float>(z) / static_cast<float>(cellsZ);
            mesh_.positions.emplace_back((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y);
            mesh_.normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh_.uvs.emplace_back(u, v);
            mesh_.colors.emplace_back(1.0f);
        }
    }
    mesh_.indices.reserve(static_cast<size_t>(cellsX * cellsZ * 6));
    for (int z = 0; z < cellsZ; ++z) {
        for (int x = 0; x < cellsX; ++x) {
            // Vertices lie row by row, vx to a row: with 48 cells across, the cell at x = 2, z = 1
            // has i = 51, right = 52, up = 100 and diag = 101.
            const auto i = static_cast<uint16_t>(z * vx + x);
            const auto right = static_cast<uint16_t>(i + 1);
            const auto up = static_cast<uint16_t>(i + vx);
            const auto diag = static_cast<uint16_t>(up + 1);
            // Alternate the diagonal so the facets form a lattice rather than stripes.
            if ((x + z) % 2 == 0) {
                // Both splits wind their triangles so that they face +y, like the normals; another
                // corner order would turn facets over.
                for (uint16_t k : {i, up, diag, i, diag, right})
                    mesh_.indices.push_back(k);
            } else {
                for (uint16_t k : {i, up, right, right, up, diag})
                    mesh_.indices.push_back(k);
            }
        }
    }
    meshCells_ = {cellsX, cellsZ};
    meshSize_ = size;
    // Assigning a fresh Mesh dropped the old version, so the count lives in the component and
    // keeps rising across builds.
    mesh_.version = ++builds_;
}

// Starts each row at full width and narrows it plane by plane, solving for the column where the
// plane's value crosses zero. The mesh lies at y = 0, so p.y plays no part.
void WaterSurface::CellsInView(const glm::mat4& m, const glm::vec4& lift,
                               std::vector<glm::ivec2>& columns) const {
    const int nx = meshCells_.x, nz = meshCells_.y;
    columns.resize(static_cast<size_t>(nz));
    if (nx <= 0)
        return;
    const float cx = meshSize_.x / static_cast<float>(nx);
    const float cz = meshSize_.y / static_cast<float>(nz);
    const float left = -0.5f * meshSize_.x, front = -0.5f * meshSize_.y;
    // The six planes w + x, w - x, ... >= 0 over local positions, and the most a wave can
    // raise each side's value.
    glm::vec4 planes[6];
    float raise[6];
    for (int k = 0; k < 3; ++k) {
        // glm indexes by column first, so taking element 3 of each column gives the matrix row
        // that produces w.
        const glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
        const glm::vec4 r(m[0][k], m[1][k], m[2][k], m[3][k]);
        planes[2 * k] = w + r;
        planes[2 * k + 1] = w - r;
        // The absolute value allows for a wave that moves the surface either way along the lift.
        raise[2 * k] = std::abs(lift.w + lift[k]);
        raise[2 * k + 1] = std::abs(lift.w - lift[k]);
    }
    const float most = static_cast<float>(nx);
    for (int z = 0; z < nz; ++z) {
        float lo = 0.0f, hi = most;  // columns [lo, hi)
        for (int j = 0; j < 6 && lo < hi; ++j) {
            const glm::vec4& p = planes[j];
            // The cell's corner farthest inside gives its best value, linear in the column:
            // a * column + b.
            const float z0 = front + static_cast<float>(p.z > 0.0f ? z + 1 : z) * cz;
            const float a = p.x * cx;
            const float b = p.x * (left + (p.x > 0.0f ? cx : 0.0f)) + p.z * z0 + p.w + raise[j];
            // The value is the same in all columns here, so b alone keeps or drops the row.
            if (a == 0.0f) {
                if (b < 0.0f)
                    hi = lo;
            } else if (a > 0.0f) {
                // With a = 2 and b = -5 the value crosses zero at 2.5, so lo becomes 3; with a =
                // -2 and b = 5 column 2 is the last kept and hi becomes 3. The clamp bounds the
                // quotient for the integer casts below, and its lower end of -1 still lets hi
                // reach 0 and empty the row.
                lo = std::max(lo, std::ceil(std::clamp(-b / a, -1.0f, most + 1.0f)));
            } else {
                hi = std::min(hi, std::floor(std::clamp(-b / a, -1.0f, most + 1.0f)) + 1.0f);
            }
        }
        // The margin turns [3, 10) into [2, 11), cut off at the grid's edges; an empty row gets no
        // margin.
        if (lo < hi)
            columns[static_cast<size_t>(z)] = {std::max(static_cast<int>(lo) - 1, 0),
                                               std::min(static_cast<int>(hi) + 1, nx)};
        else
            columns[static_cast<size_t>(z)] = {0, 0};
    }
}

}  // namespace engine

// The triangles of a blended full-screen grid: what merges, what is left out, and that the
// merged picture stays within the tolerance of the full grid at every pixel.
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/InterpolationGrid.h"

namespace {

using engine::InterpolationGrid;

constexpr float kTolerance = 1.0f / 255.0f;
constexpr float kNothing = 1.0f / 512.0f;

struct Field {
    int columns, rows, wholeColumns, wholeRows;
    std::vector<glm::vec4> values;
};

// A grid whose vertex (i, j) takes f(i, j).
Field Make(int columns, int rows, const std::function<glm::vec4(int, int)>& f, int cut = 0) {
    Field field{columns, rows, columns - cut, rows - cut, {}};
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            field.values.push_back(f(i, j));
    return field;
}

std::vector<uint32_t> Triangles(const Field& f) {
    std::vector<uint32_t> indices;
    InterpolationGrid::Triangles(f.values, f.columns, f.rows, f.wholeColumns, f.wholeRows,
                                 kTolerance, kNothing, &indices);
    return indices;
}

// The value the triangles give at cell coordinates (x, y), or nothing when none covers it.
bool Sample(const Field& f, const std::vector<uint32_t>& tris, float x, float y, glm::vec4* out) {
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        glm::vec2 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = {static_cast<float>(tris[t + k] % (f.columns + 1)),
                    static_cast<float>(tris[t + k] / (f.columns + 1))};
        const float d =
            (p[1].y - p[2].y) * (p[0].x - p[2].x) + (p[2].x - p[1].x) * (p[0].y - p[2].y);
        const float w0 = ((p[1].y - p[2].y) * (x - p[2].x) + (p[2].x - p[1].x) * (y - p[2].y)) / d;
        const float w1 = ((p[2].y - p[0].y) * (x - p[2].x) + (p[0].x - p[2].x) * (y - p[2].y)) / d;
        const float w2 = 1.0f - w0 - w1;
        if (w0 >= -1e-5f && w1 >= -1e-5f && w2 >= -1e-5f) {
            *out = f.values[tris[t]] * w0 + f.values[tris[t + 1]] * w1 + f.values[tris[t + 2]] * w2;
            return true;
        }
    }
    return false;
}

// What the full grid (every cell its two triangles) gives there.
glm::vec4 Full(const Field& f, float x, float y) {
    const int i = std::min(static_cast<int>(x), f.columns - 1);
    const int j = std::min(static_cast<int>(y), f.rows - 1);
    const float fx = x - i, fy = y - j;
    auto at = [&](int a, int b) { return f.values[static_cast<size_t>(b * (f.columns + 1) + a)]; };
    const glm::vec4 a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
    return fx >= fy ? a + (b - a) * fx + (d - b) * fy : a + (d - c) * fx + (c - a) * fy;
}

bool Plain(const glm::vec4& v) {
    return v.a >= 1.0f - kNothing && std::max(v.r, std::max(v.g, v.b)) <= kNothing;
}

struct Case {
    std::string name;
    Field field;
    size_t triangles;  // how many the grid should take; kFewer: fewer than the full grid
};

constexpr size_t kFewer = static_cast<size_t>(-1);

class InterpolationGridCases : public ::testing::TestWithParam<Case> {};

TEST_P(InterpolationGridCases, MergesOnlyWhereThePictureStaysWithinALevel) {
    const Case& c = GetParam();
    const Field& f = c.field;
    const std::vector<uint32_t> tris = Triangles(f);
    if (c.triangles == kFewer)
        EXPECT_LT(tris.size() / 3, static_cast<size_t>(f.columns * f.rows * 2));
    else
        EXPECT_EQ(tris.size() / 3, c.triangles);
    // Every pixel the full grid changes is covered, and within the tolerance of it; what is
    // left uncovered changes nothing.
    // Several points in every cell, fewer in large grids (each point looks at every triangle).
    const float step = std::max(1.0f, f.columns / 8.0f);
    for (float y = 0.03f; y < f.rows; y += 0.11f * step) {
        for (float x = 0.05f; x < f.columns; x += 0.13f * step) {
            const glm::vec4 want = Full(f, x, y);
            glm::vec4 got;
            if (!Sample(f, tris, x, y, &got)) {
                const int i = static_cast<int>(x), j = static_cast<int>(y);
                for (int dy = 0; dy <= 1; ++dy)
                    for (int dx = 0; dx <= 1; ++dx)
                        ASSERT_TRUE(Plain(
                            f.values[static_cast<size_t>((j + dy) * (f.columns + 1) + i + dx)]))
                            << "a cell that changes the picture is missing at " << x << ", " << y;
                continue;
            }
            const glm::vec4 e = glm::abs(got - want);
            ASSERT_LE(e.a + std::max(e.r, std::max(e.g, e.b)), kTolerance * 1.001f)
                << "at " << x << ", " << y;
        }
    }
}

glm::vec4 Keep(float a) {
    return {0.0f, 0.0f, 0.0f, a};
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Every 4 x 4 block of a flat or linear field is one cell.
    cases.push_back({"FlatDarkening", Make(8, 8, [](int, int) { return Keep(0.8f); }), 4 * 2});
    cases.push_back({"LinearRamp",
                     Make(8, 8, [](int i, int j) { return Keep(0.7f + 0.01f * i + 0.02f * j); }),
                     4 * 2});
    // Changing nothing anywhere: nothing drawn.
    cases.push_back({"Untouched", Make(8, 8, [](int, int) { return Keep(1.0f); }), 0});
    // One bright vertex: the cells around it stay fine, the rest merge.
    cases.push_back({"OneGlow",
                     Make(8, 8,
                          [](int i, int j) {
                              return i == 2 && j == 2 ? glm::vec4(0.5f, 0.4f, 0.1f, 0.9f)
                                                      : Keep(0.9f);
                          }),
                     // Its block splits into quarters that all have it as a corner, so into single
                     // cells; the three other blocks merge.
                     16 * 2 + 3 * 2});
    // A curve too strong to merge four cells but gentle enough for two.
    cases.push_back({"GentleCurve",
                     Make(8, 8,
                          [](int i, int) {
                              const float x = static_cast<float>(i) - 4.0f;
                              return Keep(0.8f + 0.0012f * x * x);
                          }),
                     16 * 2});
    // A cut last row and column never merge: one merged block, then 4 + 4 + 1 cells.
    cases.push_back({"CutEdges",
                     Make(
                         5, 5, [](int, int) { return Keep(0.8f); }, 1),
                     (1 + 9) * 2});
    // Only the darkened rim of an otherwise untouched field is drawn, cell by cell: its inner
    // side changes nothing, which no merged cell would keep.
    cases.push_back({"Rim",
                     Make(8, 8,
                          [](int i, int j) {
                              return i == 0 || j == 0 || i == 8 || j == 8 ? Keep(0.9f) : Keep(1.0f);
                          }),
                     28 * 2});
    // The effect's own shape at a phone's size, its last row and column cut: a darkened rim
    // and a glow band, where merged and single cells meet.
    cases.push_back({"VignetteAndGlowBand",
                     Make(
                         34, 60,
                         [](int i, int j) {
                             const float u = i / 34.0f - 0.5f, v = (j / 60.0f - 0.5f) * 0.85f;
                             const float r =
                                 std::clamp((u * u + v * v) * 2.0f - 0.12f, 0.0f, 0.43f) / 0.43f;
                             const float keep = 1.0f - 0.24f * r * r * (3.0f - 2.0f * r);
                             const float band = 0.5f * std::exp(-std::pow((j - 33) / 4.0f, 2.0f));
                             return glm::vec4(glm::vec3(band * keep), keep);
                         },
                         1),
                     kFewer});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Fields, InterpolationGridCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace

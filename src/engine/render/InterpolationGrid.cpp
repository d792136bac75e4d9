/*
 * Builds triangle indices over a grid of vertex values, with large cells where interpolation
 * reproduces the values and small ones elsewhere. Triangles checks its input and walks the grid in
 * kMaxBlock squares. For each, Block drops it if no vertex matters, emits it as one cell if Merges
 * agrees, or else splits it in four.
 */
#include "engine/render/InterpolationGrid.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

namespace {

struct Grid {
    const std::vector<glm::vec4>& values;
    int columns, rows, wholeColumns, wholeRows;
    float tolerance, nothing;
    std::vector<uint32_t>* indices;

    // Vertices run row by row, with columns + 1 in each row.
    uint32_t Index(int i, int j) const { return static_cast<uint32_t>(j * (columns + 1) + i); }
    const glm::vec4& At(int i, int j) const { return values[Index(i, j)]; }

    bool ChangesNothing(const glm::vec4& v) const {
        return v.a >= 1.0f - nothing && std::max(v.r, std::max(v.g, v.b)) <= nothing;
    }

    // Whether any vertex of the s x s block at (i, j) changes the picture.
    bool Needed(int i, int j, int s) const {
        for (int y = j; y <= std::min(j + s, rows); ++y)
            for (int x = i; x <= std::min(i + s, columns); ++x)
                if (!ChangesNothing(At(x, y)))
                    return true;
        return false;
    }

    // Whether the block's own two triangles (split from its first corner to its last, as
    // every cell is) give each vertex inside it that vertex's value to within the tolerance.
    bool Merges(int i, int j, int s) const {
        // Blocks reaching past the whole columns or rows never merge, so they split down to single
        // cells.
        if (i + s > wholeColumns || j + s > wholeRows)
            return false;
        const glm::vec4& a = At(i, j);
        const glm::vec4& b = At(i + s, j);
        const glm::vec4& c = At(i, j + s);
        const glm::vec4& d = At(i + s, j + s);
        for (int y = 0; y <= s; ++y) {
            for (int x = 0; x <= s; ++x) {
                // fx >= fy picks the triangle a-b-d, otherwise a-c-d; on the diagonal both
                // formulas give the same value. For s = 2, the vertex at x = 1, y = 0 is compared
                // with the midpoint of a and b.
                const float fx = static_cast<float>(x) / s, fy = static_cast<float>(y) / s;
                const glm::vec4 p =
                    fx >= fy ? a + (b - a) * fx + (d - b) * fy : a + (d - c) * fx + (c - a) * fy;
                const glm::vec4 e = glm::abs(p - At(i + x, j + y));
                if (e.a + std::max(e.r, std::max(e.g, e.b)) > tolerance)
                    return false;
            }
        }
        return true;
    }

    void Cell(int i, int j, int s) const {
        const uint32_t corners[4] = {Index(i, j), Index(std::min(i + s, columns), j),
                                     Index(i, std::min(j + s, rows)),
                                     Index(std::min(i + s, columns), std::min(j + s, rows))};
        // Both triangles share the diagonal from corner 0 to corner 3, the split that Merges
        // assumes.
        for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u})
            indices->push_back(corners[k]);
    }

    void Block(int i, int j, int s) const {
        if (i >= columns || j >= rows || !Needed(i, j, s))
            return;
        if (s == 1 || Merges(i, j, s)) {
            Cell(i, j, s);
            return;
        }
        // The halves tile the block only if s is a power of two. Quarters that start beyond the
        // grid return at once.
        const int h = s / 2;
        Block(i, j, h);
        Block(i + h, j, h);
        Block(i, j + h, h);
        Block(i + h, j + h, h);
    }
};

}  // namespace

void InterpolationGrid::Triangles(const std::vector<glm::vec4>& values, int columns, int rows,
                                  int wholeColumns, int wholeRows, float tolerance, float nothing,
                                  std::vector<uint32_t>* indices) {
    // Cleared first, so bad sizes or too few values leave an empty list.
    indices->clear();
    if (columns <= 0 || rows <= 0 ||
        values.size() < static_cast<size_t>((columns + 1) * (rows + 1)))
        return;
    const Grid grid{values, columns, rows, wholeColumns, wholeRows, tolerance, nothing, indices};
    for (int j = 0; j < rows; j += kMaxBlock)
        for (int i = 0; i < columns; i += kMaxBlock)
            grid.Block(i, j, kMaxBlock);
}

}  // namespace engine

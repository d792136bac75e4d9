// InterpolationGrid: the triangles that draw a grid of per-vertex values interpolated across
// its cells: a full-screen effect blended as picture x alpha + colour. Blocks of 2x2 or 4x4 cells
// become one cell where that cell's two triangles give every vertex of the full grid inside it its
// own value to within a tolerance, so the drawn picture stays within it everywhere (between
// vertices both are linear, and the fine triangles lie inside the coarse ones); a value's
// error is its alpha's plus its colour's largest, what it can move a picture of at most 1.
// Cells whose corners all change nothing are left out. Where a merged cell meets finer ones, the
// finer edge's middle vertex is one of those checked, so the seam stays within the tolerance too.
// Positions are not needed: the grid is regular, vertex (i, j) at index j * (columns + 1) + i.
#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class InterpolationGrid {
  public:
    // The largest block merged, in cells per side.
    static constexpr int kMaxBlock = 4;

    // `values` of (columns + 1) x (rows + 1) vertices; only the first `wholeColumns` x
    // `wholeRows` cells are full-size and may merge (the last row and column can be cut by the
    // picture's edge). A value changes nothing when its alpha is within `nothing` of 1 and
    // its colour within `nothing` of 0. Replaces `indices` (triangles of vertex indices).
    static void Triangles(const std::vector<glm::vec4>& values, int columns, int rows,
                          int wholeColumns, int wholeRows, float tolerance, float nothing,
                          std::vector<uint32_t>* indices);
};

}  // namespace engine

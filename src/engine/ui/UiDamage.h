// UiDamage: what of a screen UI's picture may have changed since the last frame, found by
// comparing this frame's draw list with the last one's, so a renderer keeping the UI in a layer
// redraws only that rectangle. A quad counts as changed when any of its drawn values differs or
// its texture's content serial does; everything drawn over or under a changed quad inside the
// rectangle is drawn again with it, so the layer ends up as a full redraw would. Lists are
// lined up by their common start and end: a label that grows a glyph damages only the quads
// between. It also keeps the cells (kCell pixels a side) that any quad of the list can touch:
// outside them the layer is empty. Storage is reserved once and reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

// Pixels of the viewport, origin at the bottom left, [x0, x1) x [y0, y1).
struct UiRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : 1LL * (x1 - x0) * (y1 - y0); }
};

class UiDamage {
  public:
    static constexpr int kCell = 8;

    UiDamage();

    // Takes this frame's quads [first, end) of `quads`, with `serials[i - first]` what names
    // the content of quad i's texture (which texture, and which upload of it; 0 where its
    // pixels depend on the quad alone), for a picture
    // of `width` x `height`. Returns the rectangle to draw again: all of the picture after
    // Reset() or a new size, empty when nothing changed.
    UiRect Update(const std::vector<UiQuad>& quads, size_t first, size_t end,
                  const std::vector<uint64_t>& serials, int width, int height);
    // Forgets the last list: the next Update damages the whole picture.
    void Reset() { valid_ = false; }

    // Cells of the last list, rows from the bottom: whether any of its visible quads reaches in.
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool covered(int column, int row) const {
        return cells_[static_cast<size_t>(row * columns_ + column)] != 0;
    }

    // The pixels a quad may set: its rectangle (turned, when it is) grown to whole pixels.
    static UiRect Bounds(const UiQuad& q, int width, int height);
    static bool Same(const UiQuad& a, const UiQuad& b);

  private:
    void Cover(const std::vector<UiQuad>& quads, size_t first, size_t end);

    std::vector<UiQuad> last_;
    std::vector<uint64_t> lastSerials_;
    std::vector<uint8_t> cells_;
    int width_ = 0, height_ = 0;
    int columns_ = 0, rows_ = 0;
    bool valid_ = false;
};

}  // namespace engine

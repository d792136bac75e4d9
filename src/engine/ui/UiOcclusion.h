// UiOcclusion: finds the quads of a draw list that a later opaque flat fill covers entirely,
// so a renderer can leave them out. What it marks can never show: an opaque fill blended
// over a pixel replaces its colour whatever was there. Only large, untextured, unrounded,
// unturned fills at full alpha hide anything (an ad strip under its own button, a panel's
// plate under a solid page). Its storage is reserved once and reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

class UiOcclusion {
  public:
    // Fills smaller than this many pixels are not looked at as covers: few quads hide under
    // them, and each cover costs a pass over the quads before it.
    static constexpr float kMinCoverArea = 4096.0f;

    UiOcclusion();

    // Marks every quad in [first, end) that a later cover in that range hides (a quad past
    // `end` is not drawn, so it hides nothing); returns how many.
    size_t Find(const std::vector<UiQuad>& quads, size_t first, size_t end);
    bool hidden(size_t i) const { return i < hidden_.size() && hidden_[i] != 0; }

    // Whether `q` hides whatever lies wholly inside its rectangle.
    static bool Covers(const UiQuad& q);

  private:
    std::vector<uint8_t> hidden_;
    std::vector<uint32_t> covers_;
};

}  // namespace engine

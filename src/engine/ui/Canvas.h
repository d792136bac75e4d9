// Canvas: the root of a screen-space UI. Its layout is in canvas units: the 1080x1920 reference
// canvas, grown to the screen's shape. On a screen taller than 9:16 the canvas stays 1080 units
// wide and grows in height; on a wider portrait one it stays 1920 units high and grows in width.
// Both fill the screen's safe area exactly, so anchors hold objects to whichever edge they name.
// A landscape screen (wider than high) gets a centred portrait column instead, the 1080x1920
// reference itself at the screen's full height: every screen keeps the proportions it has on a
// 9:16 phone, while the world shows at the sides. Pieces spanning the column's whole width
// reach on to the safe area's sides (CanvasFit::Reach). One canvas unit is the same size both
// ways.
#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/DeviceInfo.h"

namespace engine {

// Where a canvas lies on a screen: its size in canvas units and how canvas units map to pixels.
struct CanvasFit {
    float scale = 1.0f;  // pixels per canvas unit
    // Pixels from the screen's bottom left to the canvas's origin (the safe area's corner).
    glm::vec2 offset{0.0f};
    glm::vec2 size{1080.0f, 1920.0f};  // canvas units
    // Canvas units from each side of the canvas to the safe area's side: the room a landscape
    // column leaves at its left and right (0 elsewhere).
    float side = 0.0f;

    glm::vec2 ToPixels(glm::vec2 canvas) const { return offset + canvas * scale; }
    // A point in screen pixels measured from the bottom left.
    glm::vec2 ToCanvas(glm::vec2 pixels) const { return (pixels - offset) / scale; }
    glm::vec2 center() const { return size * 0.5f; }
    // A rectangle (canvas units) that spans the canvas's whole width reaches across the side
    // room to the safe area's edges: backdrops cover the window, full-screen touch areas take
    // a touch anywhere. Any other rectangle stays as it is.
    template <typename Rect>
    Rect Reach(Rect r) const {
        if (side > 0.0f && r.min.x <= 0.5f && r.max.x >= size.x - 0.5f) {
            r.min.x = std::min(r.min.x, -side);
            r.max.x = std::max(r.max.x, size.x + side);
        }
        return r;
    }
};

class Canvas : public Component {
  public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;

    // The canvas on a screen of w x h pixels whose safe area leaves `safe` at the edges.
    static CanvasFit Fit(int screenWidth, int screenHeight, const ScreenInsets& safe = {});
    // Screen pixels per canvas unit on a screen of w x h pixels.
    static float ScaleFactor(int screenWidth, int screenHeight);
    // The canvas on this engine's device screen.
    CanvasFit fit() const;
    float scaleFactor() const;
    glm::vec2 size() const { return fit().size; }
};

}  // namespace engine

// Letterbox: fits the game's 9:16 portrait picture into any window, centred with bars, and maps
// window pixels to the 1080x1920 reference canvas (origin at the bottom left, y up) that input
// events use. Pure arithmetic, so every backend shares it.
#pragma once

#include <glm/vec2.hpp>

#include <algorithm>

#include "engine/backend/Renderer.h"

namespace engine {

class Letterbox {
  public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;

    // The largest 9:16 rectangle centred in a target of w x h pixels.
    static Viewport Fit(int w, int h) {
        Viewport v;
        v.targetWidth = std::max(w, 1);
        v.targetHeight = std::max(h, 1);
        const double aspect = kCanvasWidth / kCanvasHeight;
        if (static_cast<double>(v.targetWidth) / v.targetHeight > aspect) {
            v.height = v.targetHeight;
            v.width = std::max(1, static_cast<int>(v.targetHeight * aspect + 0.5));
        } else {
            v.width = v.targetWidth;
            v.height = std::max(1, static_cast<int>(v.targetWidth / aspect + 0.5));
        }
        v.x = (v.targetWidth - v.width) / 2;
        v.y = (v.targetHeight - v.height) / 2;
        return v;
    }

    // A point in target pixels measured from the top left (as windows report them) to canvas
    // coordinates; points in the bars land outside 0..1080 x 0..1920.
    static glm::vec2 ToCanvas(const Viewport& v, float px, float py) {
        const float fromBottom = static_cast<float>(v.targetHeight) - py;
        return {
            (px - static_cast<float>(v.x)) / static_cast<float>(v.width) * kCanvasWidth,
            (fromBottom - static_cast<float>(v.y)) / static_cast<float>(v.height) * kCanvasHeight};
    }

    static bool InsideCanvas(const glm::vec2& c) {
        return c.x >= 0.0f && c.y >= 0.0f && c.x <= kCanvasWidth && c.y <= kCanvasHeight;
    }
};

}  // namespace engine

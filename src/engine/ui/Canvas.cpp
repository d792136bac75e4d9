#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

CanvasFit Canvas::Fit(int screenWidth, int screenHeight, const ScreenInsets& safe) {
    const int w = std::max(screenWidth, 1), h = std::max(screenHeight, 1);
    // Insets that would leave nothing are ignored rather than trusted.
    const int l = std::clamp(safe.left, 0, w - 1), r = std::clamp(safe.right, 0, w - 1 - l);
    const int b = std::clamp(safe.bottom, 0, h - 1), t = std::clamp(safe.top, 0, h - 1 - b);
    const glm::vec2 area{static_cast<float>(w - l - r), static_cast<float>(h - b - t)};
    CanvasFit f;
    if (area.x > area.y) {
        // Landscape: the reference column at the full height, centred.
        f.size = {ReferenceWidth, ReferenceHeight};
        f.scale = area.y / ReferenceHeight;
        f.side = (area.x / f.scale - ReferenceWidth) * 0.5f;
        f.offset = {static_cast<float>(l) + f.side * f.scale, static_cast<float>(b)};
        return f;
    }
    f.scale = std::min(area.x / ReferenceWidth, area.y / ReferenceHeight);
    f.offset = {static_cast<float>(l), static_cast<float>(b)};
    // The reference side is exact; the other follows the screen's shape.
    f.size = area / f.scale;
    if (area.x / ReferenceWidth <= area.y / ReferenceHeight)
        f.size.x = ReferenceWidth;
    else
        f.size.y = ReferenceHeight;
    return f;
}

float Canvas::ScaleFactor(int screenWidth, int screenHeight) {
    return Fit(screenWidth, screenHeight).scale;
}

CanvasFit Canvas::fit() const {
    const DeviceInfo& d = engine().device();
    return Fit(d.screenWidth, d.screenHeight, d.safeInsets);
}

float Canvas::scaleFactor() const {
    return fit().scale;
}

}  // namespace engine

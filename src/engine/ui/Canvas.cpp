#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

float Canvas::ScaleFactor(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(screenWidth, 1)) / ReferenceWidth;
    const float h = static_cast<float>(std::max(screenHeight, 1)) / ReferenceHeight;
    return std::min(w, h);
}

float Canvas::scaleFactor() const {
    const DeviceInfo& d = engine().device();
    return ScaleFactor(d.screenWidth, d.screenHeight);
}

}  // namespace engine

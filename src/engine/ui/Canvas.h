// Canvas: the root of a screen-space UI, laid out on the 1080x1920 reference canvas and scaled
// to the screen as a whole (letterboxed, so one canvas unit is the same size both ways).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
  public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;

    // Screen pixels per canvas unit on a screen of w x h pixels.
    static float ScaleFactor(int screenWidth, int screenHeight);
    // Pixels per canvas unit on this engine's device screen.
    float scaleFactor() const;
};

}  // namespace engine

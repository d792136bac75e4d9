// Image: a coloured rectangle on the screen UI. It draws a built-in icon shape by name
// ("coin", "lock", ...; see docs/ui-drawing.md), a texture by resource path, or a plain fill;
// simple images stretch, tiled ones repeat the picture at its own size. The fill amount cuts
// the image from its left edge (bars), from its bottom, or as a clockwise sweep from the top
// (timers). An icon keeps its shape square; a plate colour puts a rounded plate under it, so
// one image makes a labelled button. With raycastTarget it catches touches.
#pragma once

#include <glm/vec4.hpp>

#include <string>

#include "engine/core/Component.h"

namespace engine {

enum class ImageDrawMode { Simple, Tiled };
enum class ImageFillMethod { Horizontal, Vertical, Radial };
enum class ImageIconAlign { Center, Left, Right };

class Image : public Component {
  public:
    glm::vec4 color{1.0f};
    ImageDrawMode drawMode = ImageDrawMode::Simple;
    float fillAmount = 1.0f;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    // Rounded corners, in canvas units (clamped to half the shorter side).
    float cornerRadius = 0.0f;
    // Drawn under an icon across the whole rectangle; alpha 0: no plate.
    glm::vec4 plateColor{0.0f};
    // Where the icon's square sits in a wider rectangle.
    ImageIconAlign iconAlign = ImageIconAlign::Center;
    // Built-in icon shape, or empty.
    std::string icon;
    // Texture resource path, or empty; a picture set at run time (a GIF preview) too.
    std::string texture;
    bool raycastTarget = true;

    bool hasPicture() const { return !texture.empty() || !icon.empty(); }
    void ClearPicture() {
        texture.clear();
        icon.clear();
    }

    // Template parameters: "color": [r,g,b,a], "drawMode": "simple" | "tiled", "fillAmount",
    // "fillMethod": "horizontal" | "vertical" | "radial", "cornerRadius", "plateColor":
    // [r,g,b,a], "iconAlign": "center" | "left" | "right", "icon", "texture", "raycastTarget".
    void Configure(const nlohmann::json& params) override;
};

}  // namespace engine

// Image: a coloured rectangle on the screen UI. It draws a built-in icon shape by name
// ("coin", "lock", ...; see docs/formats.md), a texture by resource path, or a plain fill;
// simple images stretch, tiled ones repeat the picture at its own size. The fill amount cuts
// the image from its left edge (bars). With raycastTarget it catches touches.
#pragma once

#include <glm/vec4.hpp>

#include <string>

#include "engine/core/Component.h"

namespace engine {

enum class ImageDrawMode { Simple, Tiled };

class Image : public Component {
  public:
    glm::vec4 color{1.0f};
    ImageDrawMode drawMode = ImageDrawMode::Simple;
    float fillAmount = 1.0f;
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
    // "icon", "texture", "raycastTarget".
    void Configure(const nlohmann::json& params) override;
};

}  // namespace engine

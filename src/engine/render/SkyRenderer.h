// SkyRenderer: marks its object's material as the scene's sky, a full-screen vertical gradient
// behind everything else: "_Color1" at the bottom, "_Color2" at the top, blended by the screen
// height raised to "_Exponent". The first active one in tree order is the sky that is drawn.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class SkyRenderer : public Component {
  public:
    SkyRenderer();

    // Its own material unless something else is given.
    Material material;
    Material* sharedMaterial = &material;

    // Template parameters: "bottomColor", "topColor": [r,g,b,a], "exponent".
    void Configure(const nlohmann::json& params) override;
};

}  // namespace engine

// SkyRenderer: marks its object's material as the scene's sky, a vertical gradient behind
// everything else: "_Color1" at the horizon (and below it), "_Color2" at the top of the view,
// blended by the height above the horizon (0 there, 1 at the top) raised to "_Exponent". The
// first active one in tree order is the sky that is drawn.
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

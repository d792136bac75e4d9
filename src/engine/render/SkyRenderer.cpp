/*
 * Gives the component's own material a working gradient at construction, then lets Configure
 * replace its values one by one; a parameter that is absent keeps the value already set.
 */
#include "engine/render/SkyRenderer.h"
#include "engine/resources/JsonParams.h"

#include <nlohmann/json.hpp>

namespace engine {

SkyRenderer::SkyRenderer() {
    material.shader = "skyGradient";
    material.SetColor("_Color1", glm::vec4(1.0f, 0.9f, 0.8f, 1.0f));
    material.SetColor("_Color2", glm::vec4(0.3f, 0.5f, 0.8f, 1.0f));
    material.SetFloat("_Exponent", 1.0f);
}

void SkyRenderer::Configure(const nlohmann::json& params) {
    glm::vec4 c;
    // Writes go to `material`, even when sharedMaterial points elsewhere.
    if (ReadColor(params, "bottomColor", c))
        material.SetColor("_Color1", c);
    if (ReadColor(params, "topColor", c))
        material.SetColor("_Color2", c);
    if (auto it = params.find("exponent"); it != params.end() && it->is_number())
        material.SetFloat("_Exponent", it->get<float>());
}

}  // namespace engine

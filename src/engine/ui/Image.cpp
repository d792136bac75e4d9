/*
 * Loads an image's fields from template parameters, limiting some numbers to their usable range
 * and mapping words to enum values.
 */
#include "engine/ui/Image.h"
#include "engine/resources/JsonParams.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

void Image::Configure(const nlohmann::json& params) {
    ReadColor(params, "color", color);
    // An unknown word selects Simple instead of keeping the current mode; a missing or non-string
    // value keeps it.
    if (auto it = params.find("drawMode"); it != params.end() && it->is_string())
        drawMode = it->get_ref<const std::string&>() == "tiled" ? ImageDrawMode::Tiled
                                                                : ImageDrawMode::Simple;
    // The clamp applies to loaded values only, so 1.4 in a template becomes 1, while the public
    // field itself takes any number.
    if (auto it = params.find("fillAmount"); it != params.end() && it->is_number())
        fillAmount = std::clamp(it->get<float>(), 0.0f, 1.0f);
    if (auto it = params.find("fillMethod"); it != params.end() && it->is_string()) {
        const std::string& m = it->get_ref<const std::string&>();
        fillMethod = m == "vertical" ? ImageFillMethod::Vertical
                     : m == "radial" ? ImageFillMethod::Radial
                                     : ImageFillMethod::Horizontal;
    }
    if (auto it = params.find("cornerRadius"); it != params.end() && it->is_number())
        cornerRadius = std::max(it->get<float>(), 0.0f);
    ReadColor(params, "plateColor", plateColor);
    if (auto it = params.find("iconAlign"); it != params.end() && it->is_string()) {
        const std::string& a = it->get_ref<const std::string&>();
        // Any word but left or right centres the icon, misspelt ones included.
        iconAlign = a == "left"    ? ImageIconAlign::Left
                    : a == "right" ? ImageIconAlign::Right
                                   : ImageIconAlign::Center;
    }
    // Icon and texture are read independently: giving one does not clear the other.
    if (auto it = params.find("icon"); it != params.end() && it->is_string())
        icon = it->get<std::string>();
    if (auto it = params.find("texture"); it != params.end() && it->is_string())
        texture = it->get<std::string>();
    if (auto it = params.find("raycastTarget"); it != params.end() && it->is_boolean())
        raycastTarget = it->get<bool>();
}

}  // namespace engine

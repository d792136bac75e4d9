/*
 * Reads a label's template parameters into its fields; a text, size, alignment or overflow key
 * that is absent or of the wrong type leaves its field alone.
 */
#include "engine/ui/TextLabel.h"
#include "engine/resources/JsonParams.h"

#include <nlohmann/json.hpp>

namespace engine {

void TextLabel::Configure(const nlohmann::json& params) {
    if (auto it = params.find("text"); it != params.end() && it->is_string())
        SetText(it->get_ref<const std::string&>());
    ReadColor(params, "color", color);
    if (auto it = params.find("fontSize"); it != params.end() && it->is_number())
        fontSize = it->get<float>();
    // An unknown word keeps the current alignment.
    if (auto it = params.find("alignment"); it != params.end() && it->is_string()) {
        const std::string& a = it->get_ref<const std::string&>();
        if (a == "left")
            alignment = TextAlignment::Left;
        else if (a == "right")
            alignment = TextAlignment::Right;
        else if (a == "center")
            alignment = TextAlignment::Center;
    }
    // Unlike alignment, an unknown word does have an effect: every string except "ellipsis"
    // selects Shrink.
    if (auto it = params.find("overflow"); it != params.end() && it->is_string())
        overflow = it->get_ref<const std::string&>() == "ellipsis" ? TextOverflow::Ellipsis
                                                                   : TextOverflow::Shrink;
}

}  // namespace engine

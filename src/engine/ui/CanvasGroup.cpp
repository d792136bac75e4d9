/*
 * Multiplies group alphas up the parent chain and loads a group's settings from template
 * parameters, where a missing or mistyped key keeps the current value.
 */
#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace engine {

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // A disabled group counts as 1. With 0.5 on the object and 0.4 on its parent the result is
        // 0.2.
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->enabled())
            a *= g->alpha;
    }
    return a;
}

void CanvasGroup::Configure(const nlohmann::json& params) {
    if (auto it = params.find("alpha"); it != params.end() && it->is_number())
        alpha = it->get<float>();
    if (auto it = params.find("interactable"); it != params.end() && it->is_boolean())
        interactable = it->get<bool>();
    if (auto it = params.find("blocksRaycasts"); it != params.end() && it->is_boolean())
        blocksRaycasts = it->get<bool>();
}

}  // namespace engine

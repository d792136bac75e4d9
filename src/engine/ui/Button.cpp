/*
 * Passes each pointer phase to the handler set for it and tests interactable anew every time, so a
 * button switched off in mid-press gets no up, exit or click.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

namespace engine {

void Button::OnPointerDown(const PointerEvent& /*e*/) {
    if (interactable && onDown)
        onDown();
}
void Button::OnPointerUp(const PointerEvent& /*e*/) {
    if (interactable && onUp)
        onUp();
}
void Button::OnPointerExit(const PointerEvent& /*e*/) {
    if (interactable && onExit)
        onExit();
}
void Button::OnPointerClick(const PointerEvent& /*e*/) {
    if (interactable && onClick)
        onClick();
}

// A missing or mistyped value leaves interactable as it was.
void Button::Configure(const nlohmann::json& params) {
    if (auto it = params.find("interactable"); it != params.end() && it->is_boolean())
        interactable = it->get<bool>();
}

}  // namespace engine

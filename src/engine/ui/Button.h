// Button: a touchable UI element. The event system calls it as a finger would (down, then up,
// exit when the finger leaves, click when a press ends on it without dragging); each phase
// runs the handler set for it. A button that is not interactable swallows its touches.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/input/PointerTarget.h"

namespace engine {

class Button : public Component, public PointerTarget {
  public:
    bool interactable = true;
    std::function<void()> onDown;
    std::function<void()> onUp;
    std::function<void()> onExit;
    std::function<void()> onClick;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    // Template parameters: "interactable".
    void Configure(const nlohmann::json& params) override;
};

}  // namespace engine

// PointerTarget: something a finger can press. Buttons and touch areas implement it; the
// event system (or, headless, a script's tap) calls these in the order a finger would.
#pragma once

#include "engine/input/Input.h"

namespace engine {

class PointerTarget {
  public:
    virtual ~PointerTarget() = default;
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerExit(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
};

}  // namespace engine

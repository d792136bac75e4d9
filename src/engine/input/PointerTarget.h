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

// DragTarget: something a finger drags (a list that scrolls). When a press on it, or on
// anything under it, travels past the drag threshold, the event system hands it the drag:
// the begin (with where the finger first came down), every move and the end, in canvas units.
class DragTarget {
  public:
    virtual ~DragTarget() = default;
    virtual void OnBeginDrag(const PointerEvent& /*e*/, glm::vec2 /*pressPosition*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}
};

}  // namespace engine

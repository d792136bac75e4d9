// ZuUIButton: the base of the game's buttons: a click that the event system delivers (a press
// that ends on the button without dragging) calls OnClick.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/PointerTarget.h"

class ZuUIButton : public engine::Component, public engine::PointerTarget {
  public:
    virtual void OnClick() = 0;
    void OnPointerClick(const engine::PointerEvent& /*e*/) override { OnClick(); }
};

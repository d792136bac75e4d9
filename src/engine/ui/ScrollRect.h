// ScrollRect: a vertical list that a finger drags. It moves its child "Content" (anchored at
// its top, pivot at the top) up and down between the top and the point where the content's
// last row reaches the bottom; a press counts as a drag only past the event system's drag
// threshold, so taps on the items still work. Let go while moving, the list glides on and
// slows down (keeping `decelerationRate` of its speed per second) and stops at either end.
// The content's height is its grid's rows when it has a GridLayout, else its own height.
// Runs on real time, so a paused game still scrolls.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/input/PointerTarget.h"

namespace engine {

class GameObject;
class RectTransform;

class ScrollRect : public Component, public DragTarget {
  public:
    float decelerationRate = 0.135f;
    // Below this speed (canvas units per second) the glide stops.
    static constexpr float kStopSpeed = 5.0f;

    void OnBeginDrag(const PointerEvent& e, glm::vec2 pressPosition) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void Update() override;

    // How far the content is scrolled from the top, and the farthest it can be.
    float offset() const;
    float maxOffset() const;
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    void ScrollToTop();
    // Brings a list scrolled past its end (its content or window just changed size) back to
    // the end; a list in range stays where it is.
    void KeepInRange();

    // Template parameters: "decelerationRate".
    void Configure(const nlohmann::json& params) override;

  private:
    RectTransform* Content() const;
    void SetOffset(float y);

    bool dragging_ = false;
    float velocity_ = 0.0f;
    float pressY_ = 0.0f;
    float startOffset_ = 0.0f;
    float lastY_ = 0.0f;
    double lastTime_ = 0.0;
};

}  // namespace engine

// EventSystem: brings the player's touches to the screen UI under its object. A touch goes to
// the front-most touchable element under the finger (later in the tree is in front; inactive
// objects and groups that do not block are passed over), and from there to the nearest
// pointer target at or above it; an element with no target above it (the screen block, a
// cover) swallows the touch. One finger at a time: its exit and its end go to the target it
// went down on. A press that travels more than the drag threshold is a drag and never a click;
// when a drag target (a scrolling list) lies at or above where it went down, the drag is
// handed to it and the pressed button is let go.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTarget.h"

namespace engine {

class GameObject;

class EventSystem : public Component, public PointerSink {
  public:
    static constexpr int DefaultDragThreshold = 10;

    // Screen pixels a press may travel and still be a click.
    int dragThreshold = DefaultDragThreshold;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnPointer(const PointerEvent& event) override;

    // The front-most touchable object under `position` (canvas units), or nullptr.
    GameObject* HitObject(const glm::vec2& position) const;
    // The pointer target a touch on `object` reaches, or nullptr when it is swallowed.
    PointerTarget* ReceiverFor(GameObject* object) const;
    // The object whose component received the last click (nullptr: none since the last down).
    GameObject* lastClickObject() const { return lastClickObject_; }
    bool pressing() const { return pressed_; }

    // The event system that receives this engine's touches, or nullptr.
    static EventSystem* Current(class Engine& engine);

  private:
    void Down(const PointerEvent& event);
    void Move(const PointerEvent& event);
    void Up(const PointerEvent& event);
    void Exit(const PointerEvent& event);
    // The pressed target, if its component is still in the tree, active and enabled.
    PointerTarget* LivePressed() const;
    DragTarget* DragTargetFor(GameObject* object) const;
    DragTarget* LiveDragTarget() const;
    bool Dragged(const glm::vec2& position) const;

    bool pressed_ = false;
    int pointerId_ = 0;
    glm::vec2 downPosition_{0.0f};
    bool dragging_ = false;
    bool inside_ = false;
    PointerTarget* target_ = nullptr;
    DragTarget* dragTarget_ = nullptr;
    GameObject* targetObject_ = nullptr;
    GameObject* lastClickObject_ = nullptr;
};

}  // namespace engine

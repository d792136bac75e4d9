/*
 * Turns the pointer events of one finger into down, exit, up, click and drag calls on components
 * of the object tree. Down hit-tests the tree and stores the object hit and the target that
 * receives the press; Move, Exit and Up then work on that stored press until Up ends it. Handlers
 * may change the tree at any step, so later phases fetch the stored targets through LivePressed
 * and LiveDragTarget. Positions are in canvas units, while the drag threshold is in screen pixels.
 */
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Takes the first enabled target in component order. Whether a button is interactable plays no
// part, so a switched-off button still claims its touch.
Component* TargetComponent(const GameObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.component(i);
        if (c.enabled() && dynamic_cast<PointerTarget*>(&c))
            return &c;
    }
    return nullptr;
}

// An image that catches touches counts even without a target of its own; ReceiverFor then decides
// whether a target above it gets the touch.
bool Touchable(const GameObject& o) {
    if (TargetComponent(o))
        return true;
    const Image* img = o.GetComponent<Image>();
    return img && img->enabled() && img->raycastTarget;
}

// Walks in tree order; the last hit is the front-most one. Pieces across the whole canvas take
// touches on a landscape column's sides too, as they are drawn there.
void Walk(const GameObject& o, const glm::vec2& p, const CanvasFit& fit, GameObject*& hit) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject& c = o.child(i);
        if (!c.activeSelf() || c.isDestroyed())
            continue;
        // Skips the whole subtree, even a nested group that does block.
        if (const CanvasGroup* g = c.GetComponent<CanvasGroup>();
            g && g->enabled() && !g->blocksRaycasts)
            continue;
        const bool inside = fit.Reach(RectTransform::CanvasRect(c)).Contains(p);
        // Outside a mask nothing under it can be touched.
        if (const RectMask* m = c.GetComponent<RectMask>(); m && m->enabled() && !inside)
            continue;
        if (Touchable(c) && inside)
            hit = &c;
        // Reached even when the point lies outside c, since without a mask children may stick out
        // of their parent and be touched there.
        Walk(c, p, fit, hit);
    }
}

bool Contains(const GameObject& root, const Component* c) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        const GameObject& o = root.child(i);
        for (size_t k = 0; k < o.componentCount(); ++k) {
            if (&o.component(k) == c)
                return true;
        }
        if (Contains(o, c))
            return true;
    }
    return false;
}

}  // namespace

void EventSystem::OnEnable() {
    engine().input().SetPointerSink(this);
}

void EventSystem::OnDisable() {
    // Another system may have taken over the input since; its registration must stay.
    if (engine().input().pointerSink() == this)
        engine().input().SetPointerSink(nullptr);
    pressed_ = false;
}

void EventSystem::OnDestroy() {
    OnDisable();
}

EventSystem* EventSystem::Current(Engine& engine) {
    return dynamic_cast<EventSystem*>(engine.input().pointerSink());
}

GameObject* EventSystem::HitObject(const glm::vec2& position) const {
    GameObject* hit = nullptr;
    const DeviceInfo& d = engine().device();
    Walk(gameObject(), position, Canvas::Fit(d.screenWidth, d.screenHeight, d.safeInsets), hit);
    return hit;
}

// Climbs twice, because a group above the target must be able to veto it: a single climb would
// stop at a button and miss the non-interactable panel around it.
PointerTarget* EventSystem::ReceiverFor(GameObject* object) const {
    // A group that is not interactable takes the touch and gives it to no one.
    for (GameObject* o = object; o; o = o->parent()) {
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>();
            g && g->enabled() && !g->interactable)
            return nullptr;
        if (o == &gameObject())
            break;
    }
    for (GameObject* o = object; o; o = o->parent()) {
        if (Component* c = TargetComponent(*o))
            return dynamic_cast<PointerTarget*>(c);
        if (o == &gameObject())
            break;
    }
    return nullptr;
}

DragTarget* EventSystem::DragTargetFor(GameObject* object) const {
    for (GameObject* o = object; o; o = o->parent()) {
        for (size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->component(i);
            if (c.enabled())
                if (auto* d = dynamic_cast<DragTarget*>(&c))
                    return d;
        }
        if (o == &gameObject())
            break;
    }
    return nullptr;
}

DragTarget* EventSystem::LiveDragTarget() const {
    if (!dragTarget_)
        return nullptr;
    auto* c = dynamic_cast<Component*>(dragTarget_);
    if (!c || !Contains(gameObject(), c) || !c->isActiveAndEnabled())
        return nullptr;
    return dragTarget_;
}

PointerTarget* EventSystem::LivePressed() const {
    if (!target_)
        return nullptr;
    auto* c = dynamic_cast<Component*>(target_);
    if (!c || !Contains(gameObject(), c) || !c->isActiveAndEnabled())
        return nullptr;
    return target_;
}

// The scale turns canvas units into pixels: at scale 0.5 and threshold 10, a travel of 20 units is
// 10 pixels and still a click, while 21 units is 10.5 pixels and a drag.
bool EventSystem::Dragged(const glm::vec2& position) const {
    const DeviceInfo& d = engine().device();
    const float scale = Canvas::Fit(d.screenWidth, d.screenHeight, d.safeInsets).scale;
    return glm::length(position - downPosition_) * scale > static_cast<float>(dragThreshold);
}

void EventSystem::OnPointer(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down:
            Down(event);
            return;
        case PointerPhase::Move:
            Move(event);
            return;
        case PointerPhase::Exit:
            Exit(event);
            return;
        case PointerPhase::Up:
            Up(event);
            return;
    }
}

void EventSystem::Down(const PointerEvent& event) {
    // A second finger is not a new touch.
    if (pressed_)
        return;
    // Set even if nothing is hit, so other fingers stay ignored until this one lifts.
    pressed_ = true;
    pointerId_ = event.pointerId;
    downPosition_ = event.position;
    dragging_ = false;
    inside_ = true;
    lastClickObject_ = nullptr;
    dragTarget_ = nullptr;
    // The object hit is kept beside its receiver because Move starts its search for a drag target
    // there.
    targetObject_ = HitObject(event.position);
    target_ = ReceiverFor(targetObject_);
    if (target_)
        target_->OnPointerDown(event);
}

void EventSystem::Move(const PointerEvent& event) {
    if (!pressed_ || event.pointerId != pointerId_)
        return;
    PointerTarget* t = LivePressed();
    if (!dragging_ && Dragged(event.position)) {
        // Stays set for the rest of the press, so returning to the start point does not bring the
        // click back.
        dragging_ = true;
        // A drag over a list belongs to the list: the button it began on lets go.
        dragTarget_ = DragTargetFor(targetObject_);
        if (dragTarget_) {
            if (inside_ && t) {
                inside_ = false;
                t->OnPointerExit(event);
            }
            dragTarget_->OnBeginDrag(event, downPosition_);
            return;
        }
    }
    if (DragTarget* d = dragging_ ? LiveDragTarget() : nullptr) {
        d->OnDrag(event);
        return;
    }
    // inside_ does not turn true again within a press, so the target gets at most one exit, and
    // sliding back onto it gives no click.
    if (inside_ && t && ReceiverFor(HitObject(event.position)) != t) {
        inside_ = false;
        t->OnPointerExit(event);
    }
}

void EventSystem::Exit(const PointerEvent& event) {
    if (!pressed_ || event.pointerId != pointerId_)
        return;
    if (!inside_)
        return;
    inside_ = false;
    if (PointerTarget* t = LivePressed())
        t->OnPointerExit(event);
}

void EventSystem::Up(const PointerEvent& event) {
    if (!pressed_ || event.pointerId != pointerId_)
        return;
    pressed_ = false;
    // The finger may lift past the threshold with no move reported in between; that is no click,
    // though no drag begins either.
    if (!dragging_ && Dragged(event.position))
        dragging_ = true;
    if (DragTarget* d = LiveDragTarget()) {
        dragTarget_ = nullptr;
        d->OnEndDrag(event);
    }
    PointerTarget* t = LivePressed();
    target_ = nullptr;
    if (!t)
        return;
    const bool over = ReceiverFor(HitObject(event.position)) == t;
    if (inside_ && !over) {
        inside_ = false;
        t->OnPointerExit(event);
    }
    // Sent after an exit too, so down, exit, up is a normal order for a target.
    t->OnPointerUp(event);
    // The up handler may have hidden or destroyed the target.
    target_ = t;
    const bool alive = LivePressed() != nullptr;
    target_ = nullptr;
    if (alive && inside_ && over && !dragging_) {
        // Recorded before the call, so the click handler can already read it.
        lastClickObject_ = &dynamic_cast<Component*>(t)->gameObject();
        t->OnPointerClick(event);
    }
}

}  // namespace engine

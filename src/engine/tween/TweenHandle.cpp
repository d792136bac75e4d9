/*
 * Configures a tween by writing into its pool slot. Each setter looks the slot up again through
 * Slot, so a tween that ended between two calls is skipped, and returns the handle so that calls
 * can be chained.
 */
#include "engine/tween/TweenHandle.h"

#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

Tween* TweenHandle::Slot() const {
    return manager_ ? manager_->Resolve(id_) : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = Slot())
        t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // A negative or NaN delay becomes 0.
    if (Tween* t = Slot())
        t->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetUseRealTime(bool realTime) {
    if (Tween* t = Slot())
        t->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (Tween* t = Slot()) {
        t->loops = count;
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetOnUpdate(std::function<void(float)> onUpdate) {
    if (Tween* t = Slot())
        t->onUpdate = std::move(onUpdate);
    return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
    if (Tween* t = Slot())
        t->onComplete = std::move(onComplete);
    return *this;
}

TweenHandle& TweenHandle::SetFrom(float from) {
    return SetFrom(glm::vec3(from));
}

TweenHandle& TweenHandle::SetFrom(const glm::vec3& from) {
    if (Tween* t = Slot()) {
        // Only recorded here; the manager reads it once, when the delay ends, so a later call
        // changes nothing.
        t->forcedFrom = from;
        t->hasForcedFrom = true;
    }
    return *this;
}

}  // namespace engine

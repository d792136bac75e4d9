/*
 * Links a component to its owning object and engine, and keeps its enable and disable hooks
 * paired.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

bool Component::isActiveAndEnabled() const {
    // A component without an owner counts as inactive.
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

std::string Component::TypeName() const {
    return DemangledTypeName(typeid(*this));
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before Awake, or under an inactive object, only the flag is stored and no hook runs.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_)
        return;
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
        engine().OnComponentEnabled(*this);
    } else if (!enabled && enabledCalled_) {
        // Cleared before the hook, so a nested SetEnabled sees the new state.
        enabledCalled_ = false;
        OnDisable();
        engine().OnComponentDisabled(*this);
    }
}

void DestroyDuplicateInstance(Component& self) {
    // Logged first, while the object's path is intact; the whole object goes, not just this
    // component.
    self.engine().log().Warning("A second {} was created; its object \"{}\" is destroyed",
                                self.TypeName(), self.gameObject().Path());
    self.engine().Destroy(self.gameObject());
}

}  // namespace engine

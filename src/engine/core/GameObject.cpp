/*
 * Maintains a tree in which a parent owns its children and each child points back through a raw
 * parent_. SetActive, SetParent and Attach judge activity over the whole parent chain and drive
 * the component callbacks from it, with awoken_ and enabledCalled_ recording which of them have
 * run. Destruction takes two steps: MarkDestroyed flags a subtree, which Find then skips, and
 * RemoveDestroyedChildren frees it later.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {
    // Room for a few children: objects handed between parents during play (the wall moving
    // from column to column, the trail riding on the cube) then never make a list grow.
    children_.reserve(4);
}

GameObject::~GameObject() {
    // Children first, latest first; then own components, latest first.
    while (!children_.empty())
        children_.pop_back();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        Component& c = **it;
        // The flags pair the callbacks: a component that was never enabled gets no OnDisable here,
        // and one that was never awoken gets no OnDestroy.
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
        if (c.awoken_)
            c.OnDestroy();
        // The engine is told while the component still exists; its memory goes with the clear
        // below.
        engine_.OnComponentDestroyed(c);
    }
    components_.clear();
    engine_.OnObjectDestroyed(*this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Activity is measured on both sides of the flip because an inactive ancestor masks it: under
    // a hidden parent both readings are false and no callback runs.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was != now)
        PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Walked by index, since a callback can add components and make the vector reallocate, which
    // would invalidate an iterator.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive) {
            if (!c.awoken_) {
                // Set before the call, so an activation triggered from inside Awake does not wake
                // the component a second time.
                c.awoken_ = true;
                c.Awake();
                // Awake may have destroyed or hidden the object (a duplicate single instance).
                if (destroyed_ || !activeInHierarchy())
                    return;
            }
            if (c.enabled_ && !c.enabledCalled_) {
                c.enabledCalled_ = true;
                c.OnEnable();
                engine_.OnComponentEnabled(c);
            }
        } else if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
            engine_.OnComponentDisabled(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        // A child switched off by itself stays inactive whichever way its parent changes, so its
        // subtree is left out.
        if (child.activeSelf_)
            child.PropagateActivation(nowActive);
    }
}

// Descends one level per name: "A/B" looks for A among the children, then for B among A's. The
// first sibling of that name not marked destroyed wins, without backtracking to a later one, and
// an empty path returns this object itself.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : current->children_) {
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

// The topmost ancestor's name is left out below it: with Root, A and B nested in that order, B
// gives "A/B", A gives "A" and Root gives "Root".
std::string GameObject::Path() const {
    if (!parent_ || !parent_->parent_)
        return name_;
    return parent_->Path() + "/" + name_;
}

// The recursion writes the ancestors first and keeps used at or below capacity, so capacity - used
// cannot wrap around. With capacity 4, "AB/CD" is cut to "AB/C" and 4 is returned. No terminating
// zero is written.
size_t GameObject::WritePath(char* out, size_t capacity) const {
    size_t used = 0;
    if (parent_ && parent_->parent_) {
        used = parent_->WritePath(out, capacity);
        if (used < capacity)
            out[used++] = '/';
    }
    const size_t n = std::min(name_.size(), capacity - used);
    std::memcpy(out + used, name_.data(), n);
    return used + n;
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(engine_, std::move(name));
    child->parent_ = this;
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

// Ownership passes to the caller, so dropping the result destroys the child. An object that is not
// a direct child yields nullptr.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<GameObject>& c) { return c.get() == &child; });
    if (it == children_.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::SetParent(GameObject* newParent, bool worldStays) {
    GameObject& target = newParent ? *newParent : engine_.sceneRoot();
    if (&target == parent_ || &target == this)
        return;
    for (const GameObject* p = &target; p; p = p->parent_) {
        if (p == this)
            return;  // never under its own subtree
    }
    const bool wasActive = activeInHierarchy();
    // Read before the move, because world values are computed through parent_ and would otherwise
    // come from the new parent.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    auto owned = parent_->DetachChild(*this);
    owned->parent_ = &target;
    target.children_.push_back(std::move(owned));
    if (worldStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        const glm::vec3 ps = target.transform_.lossyScale();
        // World scale is the product along the chain, so a world scale of 6 under a parent scale
        // of 2 is stored as 3. A zero parent axis takes the world value unchanged, to avoid
        // dividing by zero.
        transform_.SetLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                           ps.y != 0 ? scale.y / ps.y : scale.y,
                                           ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive)
        PropagateActivation(nowActive);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner is set and the component stored before Awake, so Awake can already reach its
    // object and find its siblings.
    component->owner_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    // On an inactive object nothing runs yet; PropagateActivation wakes the component once the
    // object becomes active.
    if (!activeInHierarchy())
        return;
    c.awoken_ = true;
    c.Awake();
    if (destroyed_ || !activeInHierarchy())
        return;
    // Awake may have switched the object off and on again, in which case OnEnable has already run.
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        engine_.OnComponentEnabled(c);
    }
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->TypeName() == typeName)
            return c.get();
    }
    return nullptr;
}

void GameObject::MarkDestroyed() {
    destroyed_ = true;
    for (auto& c : children_)
        c->MarkDestroyed();
}

void GameObject::RemoveDestroyedChildren() {
    // Removing runs component code that may touch this list; take the doomed ones out first.
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (auto& c : children_) {
        if (c->destroyed_)
            doomed.push_back(std::move(c));
    }
    // The moved-out slots are null and are squeezed out before doomed is cleared, so destructors
    // run against a list without gaps.
    children_.erase(std::remove(children_.begin(), children_.end(), nullptr), children_.end());
    doomed.clear();
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->RemoveDestroyedChildren();
}

}  // namespace engine

// GameObject: a named node of the scene tree. It owns its children and its components; a
// parent's inactivity hides the whole subtree from the frame loop. Objects are found by
// name paths ("Content/Character Icon"), which are the contract between code and data.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

class GameObject {
  public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Destroy was asked for; the object leaves the tree at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject& child(size_t i) const { return *children_[i]; }
    // The child reached by a path of names separated by '/'; nullptr if none.
    GameObject* Find(std::string_view path) const;
    // Names from the root down, separated by '/'.
    std::string Path() const;
    // Path() written into `out` without touching the heap, cut at `capacity`; its length.
    size_t WritePath(char* out, size_t capacity) const;

    GameObject& CreateChild(std::string name);
    // Moves this object under `newParent` (nullptr: to the scene root). With worldStays the
    // world position, rotation and scale are kept.
    void SetParent(GameObject* newParent, bool worldStays = true);

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Adopts a component built elsewhere (templates, factories).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>())
            return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_)
                continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    Component* GetComponentByTypeName(std::string_view typeName) const;
    size_t componentCount() const { return components_.size(); }
    Component& component(size_t i) const { return *components_[i]; }

  private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);
    // Runs Awake/OnEnable or OnDisable through the subtree after an activity change.
    void PropagateActivation(bool nowActive);
    void MarkDestroyed();
    void RemoveDestroyedChildren();
    std::unique_ptr<GameObject> DetachChild(GameObject& child);

    Engine& engine_;
    std::string name_;
    Transform transform_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

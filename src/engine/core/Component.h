// Component: behaviour attached to a scene object. The engine calls the hooks below at fixed
// points of the frame loop (see docs/ARCHITECTURE.md); a component overrides only those it
// needs. Awake runs once, when the object is first active; Start once, before the first
// Update; OnDestroy once, when the object goes away or the game is torn down.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Engine;
class GameObject;
class Transform;
struct TriggerContact;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The class name without namespaces ("ZuGameManager").
    std::string TypeName() const;

    // Template parameters of this component, given when a resource is instantiated.
    virtual void Configure(const nlohmann::json& /*params*/) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnTriggerEnter(const TriggerContact& /*contact*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran more recently than OnDisable
};

}  // namespace engine

// Engine: one game's world. It owns the scene tree, the clocks, the random generator, the
// tweens, the timed routines, the input queue, the resources and the trace, and runs them in
// the fixed frame order of docs/ARCHITECTURE.md. Nothing here is global: destroying the
// engine destroys every object (and with them every single-instance registration), so a test
// can build a fresh game and tear it down.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/DeviceClock.h"
#include "engine/time/GameTime.h"
#include "engine/trace/Trace.h"
#include "engine/tween/TweenManager.h"
#include "engine/util/Random.h"

namespace engine {

// The physics world: steps at the fixed step and reports contacts to components.
class PhysicsStepper {
  public:
    virtual ~PhysicsStepper() = default;
    virtual void Step(double dt) = 0;
};

struct EngineConfig {
    std::filesystem::path assetsRoot = "assets";
    uint64_t seed = 1;
    DateTime clockStart = DateTime::FromCivil(2026, 1, 1, 12);
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Log& log() { return log_; }
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    DeviceClock& clock() { return clock_; }
    Random& random() { return random_; }
    TweenManager& tweens() { return tweens_; }
    RoutineRunner& routines() { return routines_; }
    Input& input() { return input_; }
    Resources& resources() { return resources_; }
    ComponentRegistry& componentRegistry() { return registry_; }
    Trace& trace() { return trace_; }
    DeviceInfo& device() { return device_; }
    EnginePolicy& policy() { return policy_; }
    // The trigger physics; steps after FixedUpdate, before the external stepper.
    PhysicsWorld2D& physics2D() { return physics2D_; }

    // A new object under `parent`, or at the scene root.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // The object leaves the tree at the end of the current (or next) frame; until then it is
    // skipped by the frame loop and by Find.
    void Destroy(GameObject& object);
    // The object at a path of names from the scene root ("Game Manager/Sound").
    GameObject* Find(std::string_view path) const;
    // Every object in tree order, active or not.
    template <typename F>
    void ForEachObject(F&& f) {
        WalkObjects(sceneRoot_.get(), f);
    }
    GameObject& sceneRoot() { return *sceneRoot_; }
    // Destroys every object now, latest first (teardown; the destructor does it too).
    void DestroyAllObjects();

    void SetPhysics(PhysicsStepper* physics) { physics_ = physics; }

    // Runs one frame that lasted `realDelta` seconds of real time.
    void Tick(double realDelta);
    // Runs one frame of exactly 1/targetFrameRate seconds, as the headless mode does.
    void TickHeadless() { Tick(time_.TargetFrameDuration()); }
    bool inFrame() const { return inFrame_; }

    // The app went to the background (true) or came back (false).
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return appPaused_; }
    // Quit was asked for; the app loop ends after the current frame. When a quit keeper is
    // set and answers true, the request was handled by the platform instead (a page cannot
    // close itself) and the app goes on: nothing quits and no component hears of it.
    void Quit();
    void SetQuitKeeper(std::function<bool()> keeper) { quitKeeper_ = std::move(keeper); }
    bool quitRequested() const { return quitRequested_; }

    // Called by GameObject; not for game code.
    void OnComponentEnabled(Component& c);
    void OnComponentDisabled(Component& c);
    void OnComponentDestroyed(Component& c);
    void OnObjectDestroyed(GameObject& o);

  private:
    template <typename F>
    static void WalkObjects(GameObject* o, F& f) {
        for (size_t i = 0; i < o->childCount(); ++i) {
            GameObject& c = o->child(i);
            f(c);
            WalkObjects(&c, f);
        }
    }
    template <typename F>
    void ForEachActiveComponent(GameObject& o, F& f);
    void FlushDestroyed();

    Log log_;
    GameTime time_;
    DeviceClock clock_;
    Random random_;
    DeviceInfo device_;
    EnginePolicy policy_;
    Input input_;
    Trace trace_;
    ComponentRegistry registry_;
    Resources resources_;
    TweenManager tweens_;
    RoutineRunner routines_;
    PhysicsStepper* physics_ = nullptr;
    // Before the scene root: colliders unregister while their objects are destroyed.
    PhysicsWorld2D physics2D_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
    bool appPaused_ = false;
    bool quitRequested_ = false;
    std::function<bool()> quitKeeper_;
    bool tearingDown_ = false;
    bool destroyPending_ = false;
    // Declared last: destroyed first, while the systems above still exist.
    std::unique_ptr<GameObject> sceneRoot_;
};

}  // namespace engine

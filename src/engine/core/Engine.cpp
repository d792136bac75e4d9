#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/resources/EngineComponents.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : clock_(config.clockStart),
      random_(config.seed),
      resources_(*this, config.assetsRoot),
      sceneRoot_(std::make_unique<GameObject>(*this, "")) {
    trace_.SetTime(&time_);
    RegisterEngineComponents(registry_);
}

Engine::~Engine() {
    DestroyAllObjects();
    sceneRoot_.reset();
    routines_.Clear();
    tweens_.Clear();
}

void Engine::DestroyAllObjects() {
    tearingDown_ = true;
    // Later objects (which may use earlier ones) go before what they use.
    while (sceneRoot_->childCount() > 0) {
        auto last = sceneRoot_->DetachChild(sceneRoot_->child(sceneRoot_->childCount() - 1));
        last.reset();
    }
    tearingDown_ = false;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    return (parent ? *parent : *sceneRoot_).CreateChild(std::move(name));
}

void Engine::Destroy(GameObject& object) {
    if (object.isDestroyed())
        return;
    // Always deferred: the caller may be inside the doomed object's own code (a duplicate
    // single instance destroys itself from Awake). Until the frame ends it is skipped.
    object.MarkDestroyed();
    destroyPending_ = true;
}

GameObject* Engine::Find(std::string_view path) const {
    return sceneRoot_->Find(path);
}

template <typename F>
void Engine::ForEachActiveComponent(GameObject& o, F& f) {
    if (!o.activeSelf_ || o.destroyed_)
        return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enabled_ && c.awoken_)
            f(c);
        if (!o.activeSelf_ || o.destroyed_)
            return;
    }
    for (size_t i = 0; i < o.children_.size(); ++i)
        ForEachActiveComponent(*o.children_[i], f);
}

void Engine::Tick(double realDelta) {
    inFrame_ = true;
    // 1. Clocks, sampled once for the whole frame.
    realDelta = std::max(0.0, realDelta);
    const double gameDelta = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    time_.steadyTime += std::min(realDelta, time_.maximumDeltaTime);
    time_.deltaTime = gameDelta;
    time_.time += gameDelta;
    time_.frameCount += 1;
    clock_.Advance(realDelta);
    routines_.BeginFrame();

    // 2. Input of the past frame reaches the event system.
    input_.BeginFrame();

    // 3. Components added since the last frame start.
    auto start = [](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
    };
    ForEachActiveComponent(*sceneRoot_, start);

    // 4. Physics steps due in this frame, with their contacts.
    if (time_.fixedDeltaTime > 0.0) {
        fixedAccumulator_ += gameDelta;
        int steps = 0;
        // A microsecond of tolerance keeps steps given as floats (0.05f) from slipping a frame.
        while (fixedAccumulator_ + 1e-6 >= time_.fixedDeltaTime && steps < 8) {
            fixedAccumulator_ -= time_.fixedDeltaTime;
            time_.fixedTime += time_.fixedDeltaTime;
            auto fixed = [](Component& c) { c.FixedUpdate(); };
            ForEachActiveComponent(*sceneRoot_, fixed);
            physics2D_.Step(time_.fixedDeltaTime);
            if (physics_)
                physics_->Step(time_.fixedDeltaTime);
            ++steps;
        }
        if (steps == 8)
            fixedAccumulator_ = 0.0;
    }

    // 5. Frame update.
    auto update = [](Component& c) {
        if (c.started_)
            c.Update();
    };
    ForEachActiveComponent(*sceneRoot_, update);

    // 6. Timed routines and delayed calls, then 7. tweens.
    routines_.Tick(gameDelta, realDelta);
    tweens_.Tick(static_cast<float>(gameDelta), static_cast<float>(realDelta));

    // 8. Late update (followers such as the camera).
    auto late = [](Component& c) {
        if (c.started_)
            c.LateUpdate();
    };
    ForEachActiveComponent(*sceneRoot_, late);

    // 9. Objects destroyed during the frame leave the tree.
    FlushDestroyed();
    inFrame_ = false;
}

void Engine::FlushDestroyed() {
    if (!destroyPending_)
        return;
    destroyPending_ = false;
    sceneRoot_->RemoveDestroyedChildren();
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == appPaused_)
        return;
    appPaused_ = paused;
    trace_.Event("app").Str("action", paused ? "pause" : "resume");
    auto f = [paused](Component& c) { c.OnApplicationPause(paused); };
    ForEachActiveComponent(*sceneRoot_, f);
}

void Engine::Quit() {
    if (quitRequested_)
        return;
    if (quitKeeper_ && quitKeeper_()) {
        trace_.Event("app").Str("action", "quitHandedOver");
        return;
    }
    quitRequested_ = true;
    auto f = [](Component& c) { c.OnApplicationQuit(); };
    ForEachActiveComponent(*sceneRoot_, f);
}

void Engine::OnComponentEnabled(Component&) {}

void Engine::OnComponentDisabled(Component& c) {
    // Like a typical engine: a disabled behaviour's routines stop; its delayed calls stay.
    routines_.StopAll(&c);
}

void Engine::OnComponentDestroyed(Component& c) {
    routines_.StopAll(&c);
    routines_.CancelAllInvokes(&c);
}

void Engine::OnObjectDestroyed(GameObject& o) {
    tweens_.CancelAll(&o);
}

}  // namespace engine

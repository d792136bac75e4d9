/*
 * Live particles fill the first count_ slots of the pool: Emit appends to that block, and Update
 * removes from it by moving the last one into the gap. Two flags steer a run: emitting_ lets
 * Update create particles, and playing_ lets Update run at all, so particles can outlive emission.
 * Play, Stop and Clear apply the matching Self method to this system first, then to its
 * descendants. Configure, Awake and PlaySelf each size the pool before anything is emitted.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

void ReadFloat(const nlohmann::json& p, const char* key, float& out) {
    if (auto it = p.find(key); it != p.end() && it->is_number())
        out = it->get<float>();
}

void ReadBool(const nlohmann::json& p, const char* key, bool& out) {
    if (auto it = p.find(key); it != p.end() && it->is_boolean())
        out = it->get<bool>();
}

// [min, max] or a single number for both.
void ReadMinMax(const nlohmann::json& p, const char* key, MinMax& out) {
    auto it = p.find(key);
    if (it == p.end())
        return;
    if (it->is_number()) {
        out.min = out.max = it->get<float>();
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        out.min = (*it)[0].get<float>();
        out.max = (*it)[1].get<float>();
    }
}

// All n elements are checked before the first is written, so a false return leaves `out` as it
// was.
bool ReadVec(const nlohmann::json& v, int n, float* out) {
    if (!v.is_array() || static_cast<int>(v.size()) != n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (!v[static_cast<size_t>(i)].is_number())
            return false;
    }
    for (int i = 0; i < n; ++i)
        out[i] = v[static_cast<size_t>(i)].get<float>();
    return true;
}

// [[r,g,b,a]], [[min], [max]] or a bare [r,g,b,a].
void ReadColors(const nlohmann::json& p, glm::vec4& lo, glm::vec4& hi) {
    auto it = p.find("startColor");
    if (it == p.end() || !it->is_array() || it->empty())
        return;
    glm::vec4 a;
    // The bare form is tried first: [[1,0,0,1]] has one element, not four, so it fails here and is
    // read as nested below.
    if (ReadVec(*it, 4, &a.x)) {
        lo = hi = a;
        return;
    }
    if (!ReadVec((*it)[0], 4, &a.x))
        return;
    glm::vec4 b = a;
    // A malformed second colour falls back to the first, which gives a single colour.
    if (it->size() >= 2 && !ReadVec((*it)[1], 4, &b.x))
        b = a;
    lo = a;
    hi = b;
}

// `d` must be of unit length. The helper is the x axis unless d lies within about 26 degrees of it
// (|d.x| of 0.9 or more); there the cross product would shrink toward zero, so y is used.
glm::vec3 AnyPerpendicular(const glm::vec3& d) {
    const glm::vec3 helper = std::abs(d.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(d, helper));
}

}  // namespace

// Depth first. An inactive child is skipped with its whole subtree, and `o` itself is not visited.
template <typename F>
void ParticleSystem::ForEachChildSystem(GameObject& o, F& f) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject& child = o.child(i);
        if (!child.activeSelf())
            continue;
        for (size_t k = 0; k < child.componentCount(); ++k) {
            if (auto* ps = dynamic_cast<ParticleSystem*>(&child.component(k)))
                f(*ps);
        }
        ForEachChildSystem(child, f);
    }
}

void ParticleSystem::Configure(const nlohmann::json& p) {
    ReadFloat(p, "duration", main.duration);
    ReadBool(p, "looping", main.looping);
    ReadBool(p, "playOnAwake", main.playOnAwake);
    if (auto it = p.find("maxParticles"); it != p.end() && it->is_number())
        main.maxParticles = it->get<int>();
    ReadFloat(p, "rateOverTime", emission.rateOverTime);
    if (auto it = p.find("burst"); it != p.end() && it->is_number())
        emission.burstCount = it->get<int>();
    ReadMinMax(p, "startSpeed", main.startSpeed);
    ReadMinMax(p, "startLifetime", main.startLifetime);
    ReadMinMax(p, "startSize", main.startSize);
    ReadColors(p, main.startColorMin, main.startColorMax);
    ReadFloat(p, "gravity", main.gravityModifier);
    // Giving the key turns the force on, even with a value of 0.
    if (auto it = p.find("forceX"); it != p.end() && it->is_number()) {
        forceOverLifetime.enabled = true;
        forceOverLifetime.xMultiplier = it->get<float>();
    }
    // Fills x, y and z through the address of x. The length does not matter, as Emit normalises
    // it.
    if (auto it = p.find("direction"); it != p.end())
        ReadVec(*it, 3, &shape.direction.x);
    ReadFloat(p, "spread", shape.spreadDegrees);
    ReadFloat(p, "radius", shape.radius);
    if (auto it = p.find("space"); it != p.end() && it->is_string())
        main.simulationSpace =
            it->get<std::string>() == "local" ? ParticleSpace::Local : ParticleSpace::World;
    EnsurePool();
}

void ParticleSystem::Awake() {
    // Must come before PlaySelf, whose burst already draws from random_.
    random_.Seed(engine().random().NextU32());
    EnsurePool();
    if (main.playOnAwake)
        PlaySelf();
}

// Does nothing while the size matches, so calling it at each start is cheap. Shrinking cuts the
// live block too: with 80 live and a new maximum of 50, the first 50 remain. A resize can move the
// storage, so pointers from particles() do not survive it.
void ParticleSystem::EnsurePool() {
    const size_t size = static_cast<size_t>(std::max(0, main.maxParticles));
    if (pool_.size() == size)
        return;
    pool_.resize(size);
    pool_.shrink_to_fit();
    count_ = std::min(count_, static_cast<int>(size));
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) {
        auto f = [](ParticleSystem& ps) { ps.PlaySelf(); };
        ForEachChildSystem(gameObject(), f);
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    StopSelf(behavior);
    if (withChildren) {
        auto f = [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); };
        ForEachChildSystem(gameObject(), f);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    ClearSelf();
    if (withChildren) {
        auto f = [](ParticleSystem& ps) { ps.ClearSelf(); };
        ForEachChildSystem(gameObject(), f);
    }
}

void ParticleSystem::PlaySelf() {
    EnsurePool();
    time_ = 0.0f;
    emitAccumulator_ = 0.0f;
    playing_ = true;
    emitting_ = true;
    // Particles left from an earlier run are kept and take up room the burst could use.
    Emit(emission.burstCount);
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear)
        count_ = 0;
    if (count_ == 0)
        playing_ = false;
}

void ParticleSystem::ClearSelf() {
    count_ = 0;
    if (!emitting_)
        playing_ = false;
}

void ParticleSystem::Emit(int n) {
    // What does not fit is dropped, not queued: with 100 slots and 95 live, a burst of 20 makes 5.
    const int room = static_cast<int>(pool_.size()) - count_;
    n = std::min(n, room);
    if (n <= 0)
        return;
    // In World space the object's position is taken once, at birth, so particles do not follow it
    // afterwards.
    const glm::vec3 origin =
        main.simulationSpace == ParticleSpace::World ? transform().position() : glm::vec3(0.0f);
    const float dirLen = glm::length(shape.direction);
    const glm::vec3 dir = dirLen > 0.0f ? shape.direction / dirLen : glm::vec3(0, 1, 0);
    const glm::vec3 e1 = AnyPerpendicular(dir);
    // dir, e1 and e2 are perpendicular unit vectors, the frame in which the cone's angles are laid
    // out.
    const glm::vec3 e2 = glm::cross(dir, e1);
    // A spread of 0 gives 1, so all go along dir; 60 gives 0.5; 180 gives -1, the whole sphere.
    const float cosSpread = std::cos(glm::radians(std::clamp(shape.spreadDegrees, 0.0f, 180.0f)));
    const float twoPi = glm::two_pi<float>();
    for (int i = 0; i < n; ++i) {
        // The slot may still hold a dead particle, so every field is set again below.
        Particle& p = pool_[static_cast<size_t>(count_++)];
        p.position = origin;
        if (shape.radius > 0.0f) {
            // Uniform in the ball: a uniform direction and a cube-root distance.
            const float z = random_.Range(-1.0f, 1.0f);
            const float phi = random_.Value() * twoPi;
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            // Volume grows with the cube of the distance, so a plain random distance would crowd
            // the centre. A draw of 0.125 lands at half the radius.
            const float r = shape.radius * std::cbrt(random_.Value());
            p.position += glm::vec3(ring * std::cos(phi), ring * std::sin(phi), z) * r;
        }
        // Uniform over the cone's cap: cos(theta) uniform between cos(spread) and 1.
        const float cosTheta = 1.0f - random_.Value() * (1.0f - cosSpread);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random_.Value() * twoPi;
        const glm::vec3 d = dir * cosTheta + (e1 * std::cos(phi) + e2 * std::sin(phi)) * sinTheta;
        p.velocity = d * random_.Range(main.startSpeed.min, main.startSpeed.max);
        p.color = glm::mix(main.startColorMin, main.startColorMax, random_.Value());
        p.lifetime = random_.Range(main.startLifetime.min, main.startLifetime.max);
        p.size = random_.Range(main.startSize.min, main.startSize.max);
        p.age = 0.0f;
    }
}

void ParticleSystem::Update() {
    if (!playing_)
        return;
    const float dt = static_cast<float>(engine().time().deltaTime);
    glm::vec3 accel(0.0f, -9.81f * main.gravityModifier, 0.0f);
    if (forceOverLifetime.enabled)
        accel.x += forceOverLifetime.xMultiplier;
    // i advances only past a survivor: after a removal, slot i holds the former last particle,
    // which has not been aged this frame.
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool_[static_cast<size_t>(--count_)];  // swap with the last; order is not kept
            continue;
        }
        // Velocity goes first, so the position moves by this frame's new velocity.
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission follows the ageing loop, so new particles keep age 0 and their start position until
    // the next update.
    if (emitting_) {
        time_ += dt;
        emitAccumulator_ += std::max(0.0f, emission.rateOverTime) * dt;
        // The fraction is carried over: a rate of 10 with dt 0.25 adds 2.5, so 2 are emitted and
        // 0.5 waits.
        const float whole = std::floor(emitAccumulator_);
        emitAccumulator_ -= whole;
        // Capped before the cast, because converting a float too large for int is undefined.
        Emit(static_cast<int>(std::min(whole, static_cast<float>(pool_.size()))));
        if (time_ >= main.duration) {
            // The overshoot is kept: with duration 1, a time of 1.1 wraps to 0.1. A duration of 0
            // skips fmod, which would return NaN.
            if (main.looping)
                time_ = main.duration > 0.0f ? std::fmod(time_, main.duration) : 0.0f;
            else
                emitting_ = false;
        }
    }
    if (!emitting_ && count_ == 0)
        playing_ = false;
}

}  // namespace engine

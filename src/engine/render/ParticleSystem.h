// ParticleSystem: particles emitted from its object and simulated on game time. The settings
// mirror what effects are tuned by: duration and looping, start colour (one colour or a random
// pick between two), maximum particles, emission rate over time plus bursts at the start,
// start speed as a min-max range, start lifetime, start size, gravity and a force over
// lifetime along x. Particles live in a pool sized once by maxParticles; simulation never
// allocates. Play, Stop and Clear can reach the child systems too (those on active
// descendants). A run emits its burst once, at Play; a looping run restarts its time without
// a new burst. The emission direction is in world space; in Local space particle positions are
// relative to the object's position. A random start colour is one lerp between the two colours.
// Particles draw from the system's own generator, so they never touch the game's sequence.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/util/Random.h"

namespace engine {

class Material;

// A value given as a range; a particle takes a random value between min and max.
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    float constantMax() const { return max; }
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSpace { Local, World };

struct ParticleMainSettings {
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    glm::vec4 startColorMin{1.0f};
    glm::vec4 startColorMax{1.0f};  // equal to min for a single colour
    MinMax startSpeed{1.0f, 1.0f};
    MinMax startLifetime{1.0f, 1.0f};
    MinMax startSize{0.2f, 0.2f};
    float gravityModifier = 0.0f;
    int maxParticles = 100;
    ParticleSpace simulationSpace = ParticleSpace::World;
};

struct ParticleEmissionSettings {
    float rateOverTime = 10.0f;
    int burstCount = 0;  // particles emitted at once when a run starts
};

struct ParticleShapeSettings {
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // mean emission direction
    float spreadDegrees = 25.0f;            // half-angle of the cone around it
    float radius = 0.0f;                    // particles start within this sphere
};

struct ParticleForceSettings {
    bool enabled = false;
    float xMultiplier = 0.0f;  // units per second squared along world x
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.2f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Component {
  public:
    ParticleMainSettings main;
    ParticleEmissionSettings emission;
    ParticleShapeSettings shape;
    ParticleForceSettings forceOverLifetime;
    Material* sharedMaterial = nullptr;

    // Starts a run (children too when withChildren). playOnAwake plays this system only.
    void Play(bool withChildren = true);
    // StopEmitting lets live particles run out; isPlaying stays true until the last is gone.
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmittingAndClear);
    // Removes live particles; a system that no longer emits stops playing.
    void Clear(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Live particles (this system only).
    int particleCount() const { return count_; }
    const Particle* particles() const { return pool_.data(); }
    // Seconds since the current run began.
    float time() const { return time_; }

    // Template parameters: "duration", "looping", "maxParticles", "rateOverTime", "burst",
    // "startSpeed": [min, max], "startLifetime": [min, max], "startSize": [min, max],
    // "startColor": [[r,g,b,a]] or [[min], [max]], "gravity", "forceX", "direction", "spread",
    // "radius", "space": "world" | "local", "playOnAwake".
    void Configure(const nlohmann::json& params) override;
    void Awake() override;
    void Update() override;

  private:
    void Emit(int n);
    void EnsurePool();
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void ClearSelf();
    // Calls f on every system of active descendants of `o`.
    template <typename F>
    static void ForEachChildSystem(GameObject& o, F& f);

    Random random_;
    std::vector<Particle> pool_;
    int count_ = 0;
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine

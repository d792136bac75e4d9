// ZuTDBgPS: one background particle layer whose particles can be pushed sideways along x by
// the force over their lifetime; the push is 0 after Create.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
struct ParticleForceSettings;
}  // namespace engine

class ZuTDBgPS : public engine::Component {
  public:
    void Create();
    void SetForceOverLifeTimeMultiplierX(float x);
    float GetForceOverLifeTimeMultiplierX() const;

    engine::ParticleSystem* particleSystem() const { return ps; }

  private:
    engine::ParticleSystem* ps = nullptr;
    engine::ParticleForceSettings* forceOverLifetime = nullptr;
};

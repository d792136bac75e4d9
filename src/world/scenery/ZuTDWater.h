// ZuTDWater: makes the sea follow the sky. Once every game second, for as long as the game
// runs, it tints its water surface's "_FresColor" with half the brightness of the sky's
// current top colour (alpha 1), so the water never lags the sky by more than a second.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"

namespace engine {
class Material;
}

class ZuTDWater : public engine::Component, public engine::SingleInstance<ZuTDWater> {
  public:
    static constexpr double UpdateInterval = 1.0;

    // The water surface's material, taken at start from the surface on the same object.
    engine::Material* material = nullptr;

    void Awake() override { RegisterInstance(this); }
    void Start() override;

  private:
    engine::Routine EnuUpdateColor();
};

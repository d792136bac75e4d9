// ZuTDUserFootprint: the particle trail behind the cube. On the ground it follows the cube's x
// along a fixed line with short-lived, still particles; in the air it rides on the cube with
// faster, longer-lived ones. Every play starts it from nothing: silent for 0.8 s, then rising
// linearly to 50 particles per second at 2.8 s, then 100.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenId.h"

class ZuTDUserFootprint : public engine::Component {
  public:
    static constexpr float RunStartLifeTime = 0.5f;
    static constexpr float JumpStartLifeTime = 1.0f;

    void Create();
    void StartPlayBeginState();
    void StartPlayDeadBeginState();
    void StartPlayEndState();
    // Take-off: rides on the cube.
    void SetParentCharacter();
    // Landing: back under the player container, on the ground line.
    void SetParentUser();

    engine::ParticleSystem* particleSystem() const { return footprintPS; }

    void Update() override;

  private:
    static constexpr float EmissionDelay = 0.8f;
    static constexpr float EmissionRiseDuration = 2.0f;
    static constexpr float EmissionRiseRate = 50.0f;
    static constexpr float EmissionFullRate = 100.0f;
    static constexpr float JumpStartSpeedMax = 20.0f;

    void SetRateOverTime(float rate);

    glm::vec3 vec3LocalPos{0.0f};
    glm::vec3 vec3InitLocalPos{0.0f};
    glm::vec3 vec3InitLocalEulerAngles{0.0f};
    engine::ParticleSystem* footprintPS = nullptr;
    engine::ParticleMainSettings* footprintPSMainModule = nullptr;
    engine::MinMax startSpeed;
    engine::ParticleEmissionSettings* footprintPSEmissionModule = nullptr;
    engine::TweenId emissionTweenId_;
};

// ZuTDSkybox: the backdrop's slow colour cycle. At start it takes its object's sky material and
// picks a random top and bottom colour pair to blend from and another to blend to; every frame
// (in every state) it shows the clamped blend of the two pairs at the current game time; its
// routine picks a fresh target pair every 10 to 20 game seconds, each blend starting exactly
// where the previous one ended. Top colours are dark and saturated, bottom colours pale.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"

namespace engine {
class Material;
}

class ZuTDSkybox : public engine::Component, public engine::SingleInstance<ZuTDSkybox> {
  public:
    static constexpr float MinDuration = 10.0f;
    static constexpr float MaxDuration = 20.0f;
    static constexpr float RedFactor = 1.05f;
    static constexpr float BlueFactor = 1.15f;

    // The sky material: "_Color2" top, "_Color1" bottom, "_Exponent".
    engine::Material* mat = nullptr;
    // The top colour shown in the current frame; the water follows it.
    glm::vec4 currentTopColor{1.0f};

    void Awake() override { RegisterInstance(this); }
    void Start() override;
    void Update() override;

    // A random colour of the sky's top (dark, saturated) or bottom (pale).
    glm::vec4 GetRandColor(bool isTop);
    void SetColor(const glm::vec4& topColor, const glm::vec4& btmColor);

    // Read by tests.
    const glm::vec4& startTop() const { return startTopColor; }
    const glm::vec4& endTop() const { return endTopColor; }
    const glm::vec4& startBtm() const { return startBtmColor; }
    const glm::vec4& endBtm() const { return endBtmColor; }
    float blendDuration() const { return duration; }
    float blendStartTime() const { return startTime; }
    float blendPercent() const { return percent; }

  private:
    engine::Routine EnuUpdateColor();

    glm::vec4 startTopColor{1.0f};
    glm::vec4 startBtmColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 endTopColor{1.0f};
    glm::vec4 endBtmColor{0.0f, 0.0f, 0.0f, 1.0f};
    float duration = 2.0f;
    float startTime = 0.0f;
    float percent = 0.0f;
};

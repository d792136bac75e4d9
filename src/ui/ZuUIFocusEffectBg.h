// ZuUIFocusEffectBg: the glow behind highlighted items: a ray image ("Rotate") that turns once
// every rotateDuration and pulses its alpha between minRotateAlpha and maxRotateAlpha, and an
// image ("Scale") that breathes between scaleSizeMin and scaleSizeMax. The tweens run from
// Show until Hide; only the ray image's alpha is animated, its colour stays as laid out.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class ZuUIFocusEffectBg : public engine::Component {
  public:
    engine::GameObject* rotObj = nullptr;
    engine::Image* rotImg = nullptr;
    glm::vec4 rotColor{1.0f};
    engine::GameObject* scaleObj = nullptr;

    float rotateDuration = 6.0f;
    float rotateAlphaDuration = 1.0f;
    float minRotateAlpha = 0.25f;
    float maxRotateAlpha = 1.0f;
    float scaleDuration = 2.0f;
    float scaleSizeMin = 0.7f;
    float scaleSizeMax = 1.3f;

    // Parameters: the seven settings above, by name.
    void Configure(const nlohmann::json& params) override;
    void Awake() override;

    void Show();
    void Hide();
};

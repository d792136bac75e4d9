// ZuUIScreenBlockBtn: a full-screen image in front of all other UI that swallows every touch
// while its object is active, optionally tinted (alpha 0: invisible but still blocking). It
// holds input off during the splash, panel fade-ins, ad and share starts.
#pragma once

#include <functional>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class Image;
}

class ZuUIScreenBlockBtn : public engine::Component,
                           public engine::SingleInstance<ZuUIScreenBlockBtn> {
  public:
    engine::Image* image = nullptr;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create();
    virtual void Show(const glm::vec4& color);
    void ShowTransparent() { Show({0.0f, 0.0f, 0.0f, 0.0f}); }
    void ShowWaiting() { Show({0.0f, 0.0f, 0.0f, 0.5f}); }
    // Hides again after `duration` game seconds, whoever showed it last by then.
    void Show(const glm::vec4& color, float duration);
    void ShowSceneChangeWithAni(const glm::vec4& startColor, const glm::vec4& endColor,
                                float duration, float delay, std::function<void()> complete);
    virtual void Hide();
    bool isActive() const { return gameObject().activeInHierarchy(); }
    glm::vec4 color() const;

  private:
    void Bind();
    void SetColor(const glm::vec4& c);
    glm::vec4 aniStart_{0.0f};
    glm::vec4 aniEnd_{0.0f};
};

// ZuUISplashPanel: the black cover at launch. It lets two frames pass unmeasured, measures
// the frame rate over 0.5 s of game time, hands the average to the game manager once (which
// begins the home state beneath it), fades away over 1 s and destroys itself.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
}

class ZuUISplashPanel : public engine::Component, public engine::SingleInstance<ZuUISplashPanel> {
  public:
    static constexpr double ShowDuration = 0.5;
    static constexpr float FadeDuration = 1.0f;
    static constexpr float SceneDuration = 1.5f;

    engine::Image* panelImg = nullptr;
    glm::vec4 panelColor{0.0f, 0.0f, 0.0f, 1.0f};
    int64_t startFrameCount = 0;
    double startTime = 0.0;
    float avgFPS = 0.0f;

    void Awake() override;
    void OnApplicationQuit() override { ClearInstance(); }
    void Start() override;

  private:
    engine::Routine EnuStart();
};

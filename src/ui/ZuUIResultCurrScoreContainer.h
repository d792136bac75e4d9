// ZuUIResultCurrScoreContainer: the run's score on the result screen. It springs in, then
// counts up from 0 in growing steps 0.05 s apart (the first step a twentieth of the score, at
// least 1, each next one 1 larger) and ends on the exact score; a new best is gold and pulses
// until the container is hidden. Hiding stops the count, so the next showing starts from 0.
#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
}
class ZuUIText;

class ZuUIResultCurrScoreContainer : public engine::Component {
  public:
    static constexpr float ShowDuration = 0.3f;
    static constexpr float ScoreDelay = 0.6f;
    static constexpr float StepTime = 0.05f;
    static constexpr float PulseDuration = 0.4f;
    inline static const glm::vec4 BestScoreColor{1.0f, 0.95f, 0.5f, 1.0f};
    inline static const glm::vec4 ScoreColor{1.0f, 1.0f, 1.0f, 1.0f};

    engine::CanvasGroup* canvasGroup = nullptr;
    ZuUIText* scoreText = nullptr;
    int64_t writtenScore = 0;
    int64_t currScore = 0;

    void Create();
    void Show();
    void Hide();

  private:
    engine::Routine EnuScore(float delay);
    // Traces the text when it changed, or `always` (the count's start from 0).
    void WriteScore(int64_t value, bool always);
};

// ZuTDCanvasPlayCurrScore: the score shown in the world during play. The number always shows
// the current score; an animated update flashes and pops it, at most once per 0.3 s of game
// time, white until the run has beaten the stored best and black from then on.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

#include "ui/ZuUIText.h"

class ZuTDCanvasPlayCurrScore : public ZuUIText {
  public:
    static constexpr float FocusAniDuration = 0.3f;

    int64_t currScore = 0;
    int64_t bestScore = 0;
    glm::vec4 scoreDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    inline static const glm::vec4 ScoreDefaultAniFromColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec4 scoreDefaultAniToColor{1.0f, 1.0f, 1.0f, 0.5f};
    inline static const glm::vec4 ScoreBestFocusAniFromColor{0.0f, 0.0f, 0.0f, 0.0f};
    inline static const glm::vec4 ScoreBestFocusAniToColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec3 vec3CurrScoreFocusFromScale{3.0f, 3.0f, 3.0f};
    glm::vec3 vec3CurrScoreFocusToScale{1.0f, 1.0f, 1.0f};
    // Game time until which no new flash starts.
    double aniEndTime = 0.0;

    void StartPlayBeginState();
    void StartResultBeginState();
    void UpdateScore(bool withAni);
};

// ZuUINaviBestScoreContainer: the best score on the navigation bar: the larger of the saved
// best and the leaderboard's, or the running score once it passes them, flashing at most once
// a second when it does.
#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

class ZuUIText;

class ZuUINaviBestScoreContainer : public engine::Component {
  public:
    ZuUIText* scoreText = nullptr;
    int64_t currScore = 0;
    int64_t bestScore = 0;
    glm::vec4 bestScoreDefaultColor{1.0f};
    glm::vec4 bestScoreFocusColor{0.0f, 0.0f, 0.0f, 1.0f};
    double aniEndTime = 0.0;

    void Create();
    void UpdateScore(bool withAni);

  private:
    void Write(int64_t value);
};

// ZuUIResultLeaderboardItem: one row of the weekly top three: rank, name and best score, the
// numbers grouped by three.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TextLabel;
}
struct ZuLeaderboardUserData;

class ZuUIResultLeaderboardItem : public engine::Component {
  public:
    static constexpr const char* strBestScoreTerm = "Best Score";
    // "{0}" is the score: "Best Score : 1,234" in English.
    static constexpr const char* strBestScoreLineTerm = "Result/Best Score Line";

    engine::TextLabel* rankText = nullptr;
    engine::TextLabel* nameText = nullptr;
    engine::TextLabel* scoreText = nullptr;

    void Create();
    void SetUserData(const ZuLeaderboardUserData& userData);
};

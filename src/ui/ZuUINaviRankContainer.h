// ZuUINaviRankContainer: the player's leaderboard rank with an arrow and the size of the last
// change. Anything outside 1..999998 reads as the unranked 999,999; a change of 1000 or more
// reads 999+; the first rank after start shows no change.
#pragma once

#include <climits>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine
class ZuUIText;

class ZuUINaviRankContainer : public engine::Component {
  public:
    static constexpr int MaxAddRank = 999;
    static constexpr int MaxRank = 999999;

    ZuUIText* currRankText = nullptr;
    engine::TextLabel* addRankText = nullptr;
    engine::Image* addRankArrow = nullptr;
    glm::vec3 vec3AddRankArrowScale{1.0f};
    glm::vec4 rankDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 rankUpColor{0.0f, 1.0f, 0.0f, 0.5f};
    glm::vec4 rankDownColor{0.8f, 0.0f, 0.1f, 0.5f};
    int lastRank = INT_MIN;

    void Create();
    void SetRank(int newRank);

    // The rank arrow's colour for a flash colour: its hue, opaque, 45 % of the way to white.
    static glm::vec4 RankMarkColor(const glm::vec4& flash) {
        constexpr float kLighten = 0.45f;
        return {flash.r + (1.0f - flash.r) * kLighten, flash.g + (1.0f - flash.g) * kLighten,
                flash.b + (1.0f - flash.b) * kLighten, 1.0f};
    }
};

// ZuUIResultLeaderboardContainer: the top three of this week's global leaderboard on the result
// screen. It stays invisible for the whole result screen when fewer than three entries are
// known; a refresh from the game services rewrites the rows without changing visibility.
#pragma once

#include <array>

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}
class ZuUIResultLeaderboardItem;
class ZuUIResultLeaderboardTitleBar;

class ZuUIResultLeaderboardContainer : public engine::Component {
  public:
    static constexpr int ItemCount = 3;
    static constexpr float ShowDuration = 0.3f;

    engine::CanvasGroup* canvasGroup = nullptr;
    std::array<ZuUIResultLeaderboardItem*, ItemCount> arrLeaderboardItem{};

    void Create();
    void Show();
    void Hide();
    // True from a Show that found the top three until the next Hide: the rows are on screen.
    bool IsShowing() const { return showing_; }
    // Row i shows entry i of the weekly top list; a list shorter than three is refused with a
    // warning and the rows keep what they show.
    virtual void UpdateItemData();

  private:
    ZuUIResultLeaderboardTitleBar* titleBar_ = nullptr;
    bool showing_ = false;
};

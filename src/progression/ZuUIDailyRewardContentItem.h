// ZuUIDailyRewardContentItem: one of the three daily rewards on the daily reward screen. While
// the reward waits it counts down (every 0.2 s, only while shown) and offers a video that takes
// time off; once the wait is over it offers the coins. A watched video plays a grow, count-down
// and shrink animation of the remaining time. The remaining time shown is never negative.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/time/DateTime.h"
#include "progression/ZuUIFocusEffectRef.h"
#include "progression/ZuUITimeText.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

class ZuUIDailyRewardContentBtn;
class ZuUIDailyRewardContentItemNotiBtn;

class ZuUIDailyRewardContentItem : public engine::Component {
  public:
    static constexpr double RemainingTimeStep = 0.2;

    int itemIndex = 0;
    ZuUIFocusEffectRef coinFocusEffectBg;
    engine::Image* timeIconImg = nullptr;
    engine::TextLabel* timeText = nullptr;
    engine::TextLabel* rewardText = nullptr;
    ZuUIDailyRewardContentBtn* contentBtn = nullptr;
    ZuUIDailyRewardContentItemNotiBtn* itemNotiBtn = nullptr;
    engine::DateTime dailyRewardStartDate;
    float dailyRewardDelay = 0.0f;
    float remainingTime = 0.0f;
    // The countdown's units in the player's language, read when the screen is shown.
    ZuUITimeText timeUnits;

    virtual void Create(int index);
    // Reads the start date and sets remainingTime (at least 0).
    void CalcRemainingTime();
    virtual void Show();
    virtual void Hide();
    // A rewarded video for this reward has been watched to the end.
    virtual void DidCompleteRewardVideoAD();
    void AllowedNotification();
    bool isDelayFinished() const;

    // In English: "45s", "12m 5s", "3h 59m", "6d 23h"; negative times read as 0. Writes into
    // `buf` (at least 24 bytes) and returns the length. The label uses the player's language.
    static size_t FormatTime(float seconds, char* buf, size_t size);
    static std::string TimeText(float seconds);

  private:
    void ShowRewardDelayFinished();
    void WriteTime(float seconds);
    engine::Routine EnuRemainingTime();
};

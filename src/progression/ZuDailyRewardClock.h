// ZuDailyRewardClock: the one rule for how long a daily reward still waits, shared by the
// reward screen and the notifications, and the table of the three rewards. The wait counts on
// the device clock from the reward's start date; a device clock set back before that date
// never makes a reward wait longer than its full delay: the start date moves to the new "now"
// and the wait runs from there.
#pragma once

#include <string>

#include "engine/time/DateTime.h"
#include "game/ZuAdRewardType.h"

class ZuDataManager;

class ZuDailyRewardClock {
  public:
    static bool IsValidIndex(int index) { return index >= 0 && index < 3; }
    // The reward's full wait, its video reduction and label, its coins and its video type;
    // 0, "", 0 and None for an index outside 0 to 2.
    static float Delay(int index);
    static float AdReduceTime(int index);
    static const char* AdReduceTimeText(int index);
    static int Coins(int index);
    static ZuAdRewardType AdRewardType(int index);

    static std::string StartDateKey(int index);
    static std::string TurnOnOffKey(int index);
    static std::string LocalIdKey(int index);

    // Seconds still to wait at `now` (0 or less: ready), never more than `delay`.
    static float RemainingTime(float delay, engine::DateTime start, engine::DateTime now);
    // The saved start date of reward `index`; one later than `now` is moved to `now` and saved.
    static engine::DateTime StartDate(ZuDataManager& data, int index, engine::DateTime now);
};

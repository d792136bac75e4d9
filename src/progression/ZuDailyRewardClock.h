// ZuDailyRewardClock: the one rule for how long a daily reward still waits, shared by the
// reward screen and the notifications, and the table of the three rewards. The wait counts on
// the device clock from the reward's saved start date, and only taking the reward or watching
// its video writes that date: reading the time never does. So no move of the clock, back or
// forth, within a launch or across launches, pays a reward before its wait has passed on the
// clock: a clock set back before the start shows a wait longer than the full delay.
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

    // Seconds still to wait at `now`: `delay` − (now − start); 0 or less means ready, more than
    // `delay` means the clock stands before the start.
    static float RemainingTime(float delay, engine::DateTime start, engine::DateTime now);
    // The saved start date of reward `index`, only read.
    static engine::DateTime StartDate(ZuDataManager& data, int index);
};

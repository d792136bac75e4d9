// LeaderboardWeek: the week a weekly leaderboard counts, the same week the result screen's
// title bar shows: from Sunday 00:00 local time, seven days. Every instant belongs to exactly
// one week; a score made at Sunday 00:00 starts the new week.
#pragma once

#include "engine/time/DateTime.h"

namespace platform {

class LeaderboardWeek {
  public:
    static constexpr int kDays = 7;

    // Sunday 0 .. Saturday 6.
    static int Weekday(engine::DateTime when);
    // Sunday 00:00 of the week holding `when`.
    static engine::DateTime StartOf(engine::DateTime when);
    // The next week's start.
    static engine::DateTime EndOf(engine::DateTime when);
};

}  // namespace platform

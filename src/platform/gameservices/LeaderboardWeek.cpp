/*
 * Counts whole days from the epoch and steps back to the latest Sunday, so a week's bounds follow
 * from integer arithmetic alone.
 */
#include "platform/gameservices/LeaderboardWeek.h"

#include <cstdint>

namespace platform {

namespace {
constexpr int64_t kMicrosPerDay = int64_t{86400} * 1000000;

// Whole days since 1970-01-01 (a Thursday), rounded down also before it.
int64_t DaysSinceEpoch(engine::DateTime when) {
    int64_t days = when.micros / kMicrosPerDay;
    if (when.micros % kMicrosPerDay < 0)
        --days;
    return days;
}
}  // namespace

int LeaderboardWeek::Weekday(engine::DateTime when) {
    // Day 0 is Thursday, hence + 4: day 3 gives 0, Sunday; day -5 gives -1, lifted to 6, Saturday.
    const int64_t w = (DaysSinceEpoch(when) + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

engine::DateTime LeaderboardWeek::StartOf(engine::DateTime when) {
    const int64_t day = DaysSinceEpoch(when) - Weekday(when);
    return engine::DateTime{day * kMicrosPerDay};
}

engine::DateTime LeaderboardWeek::EndOf(engine::DateTime when) {
    return engine::DateTime{StartOf(when).micros + kDays * kMicrosPerDay};
}

}  // namespace platform

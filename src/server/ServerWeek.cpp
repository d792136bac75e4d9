/*
 * Turns Unix seconds into UTC week starts and date text with integer arithmetic alone, so the
 * machine's time zone plays no part. A time is first cut to a day number, which is then moved back
 * to its Sunday or split into year, month and day. Day numbers round down, so times before 1970
 * keep their right day.
 */
#include "server/ServerWeek.h"

#include <cstdio>

namespace server {

namespace {
// Plain division would put second -1 in day 0; this puts it in day -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days since 1970-01-01 to the civil date (proleptic Gregorian).
void Civil(int64_t days, int64_t* y, unsigned* m, unsigned* d) {
    // Counts from 1 March of year 0, so a leap day ends the counted year. Day 0 becomes 719468 and
    // comes out as 1970-01-01.
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}
}  // namespace

// Monday 1970-01-05 (345600) is day 4, weekday 1, so its week starts on day 3, at 259200.
int64_t ServerWeek::StartOf(int64_t unixSeconds) {
    const int64_t day = FloorDiv(unixSeconds, kSecondsPerDay);
    // 1970-01-01 was a Thursday: weekday 4 with Sunday 0.
    const int64_t weekday = ((day + 4) % 7 + 7) % 7;
    return (day - weekday) * kSecondsPerDay;
}

std::string ServerWeek::Label(int64_t weekStart) {
    int64_t y = 0;
    unsigned m = 0, d = 0;
    Civil(FloorDiv(weekStart, kSecondsPerDay), &y, &m, &d);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return text;
}

std::string ServerWeek::IsoTime(int64_t unixSeconds) {
    int64_t y = 0;
    unsigned m = 0, d = 0;
    const int64_t day = FloorDiv(unixSeconds, kSecondsPerDay);
    // Stays within 0 to 86399 even before 1970: -1 gives 86399, shown as 1969-12-31T23:59:59Z.
    const int64_t s = unixSeconds - day * kSecondsPerDay;
    Civil(day, &y, &m, &d);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(y), m, d, static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

}  // namespace server

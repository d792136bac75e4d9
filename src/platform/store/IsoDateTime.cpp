/*
 * Converts between a microsecond count and ISO text by way of a day number in the Gregorian
 * calendar. Both directions share DaysBeforeYear and kEpochDays, which shift between days since
 * year 1 and days since 1970. Format clamps its input and peels off year, month and time of day;
 * Parse checks digits, separators and ranges before it does the same sums backwards.
 */
#include "platform/store/IsoDateTime.h"

#include <fmt/format.h>

namespace platform {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

bool IsLeap(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Reads the table at month - 1, so month must be 1 to 12; Parse tests that before it calls this.
int DaysInMonth(int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 0001-01-01 to the first of January of `year` (year >= 1).
int64_t DaysBeforeYear(int64_t year) {
    const int64_t y = year - 1;
    return 365 * y + y / 4 - y / 100 + y / 400;
}

// 365 * 1969 + 492 - 19 + 4 = 719162.
const int64_t kEpochDays = DaysBeforeYear(1970);

// Days from 1970-01-01 to the given civil date.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    int64_t days = DaysBeforeYear(year) - kEpochDays;
    for (int m = 1; m < month; ++m) {
        days += DaysInMonth(year, m);
    }
    return days + day - 1;
}

// Plain division rounds toward zero, which would put instants before 1970 on the wrong day. Here
// -1 microsecond gives day -1, leaving 86399999999 within it: 1969-12-31T23:59:59.999999.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Reads exactly `width` decimal digits at `pos`.
bool ReadDigits(std::string_view text, size_t pos, size_t width, int64_t& out) {
    if (pos + width > text.size()) {
        return false;
    }
    out = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::string IsoDateTime::Format(int64_t micros) {
    const int64_t lowest = (DaysBeforeYear(1) - kEpochDays) * kMicrosPerDay;
    const int64_t highest = (DaysBeforeYear(10000) - kEpochDays) * kMicrosPerDay - 1;
    micros = micros < lowest ? lowest : (micros > highest ? highest : micros);

    int64_t days = FloorDiv(micros, kMicrosPerDay);
    int64_t inDay = micros - days * kMicrosPerDay;
    int64_t absoluteDays = days + kEpochDays;  // since 0001-01-01
    // An estimate within a year of the truth, then corrected.
    int64_t year = 1 + absoluteDays * 400 / 146097;
    while (DaysBeforeYear(year) > absoluteDays) {
        --year;
    }
    // For 1970-01-01 absoluteDays is 719162, the estimate is 1969, and this loop moves it on to
    // 1970.
    while (DaysBeforeYear(year + 1) <= absoluteDays) {
        ++year;
    }
    int64_t dayOfYear = absoluteDays - DaysBeforeYear(year);
    int month = 1;
    // dayOfYear counts from zero: 59 in a common year loses 31, then 28, and ends as month 3, day
    // 1.
    while (dayOfYear >= DaysInMonth(year, month)) {
        dayOfYear -= DaysInMonth(year, month);
        ++month;
    }
    int64_t seconds = inDay / kMicrosPerSecond;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}", year, month, dayOfYear + 1,
                       seconds / 3600, seconds / 60 % 60, seconds % 60, inDay % kMicrosPerSecond);
}

std::optional<int64_t> IsoDateTime::Parse(std::string_view text) {
    int64_t year, month, day, hour, minute, second;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) ||
        !ReadDigits(text, 8, 2, day) || !ReadDigits(text, 11, 2, hour) ||
        !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    // The digit reads succeeded up to position 18, so these indexes are within the text.
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    int64_t fraction = 0;
    if (text.size() > 19) {
        size_t width = text.size() - 20;
        // A bare trailing dot gives width 0 and is refused.
        if (text[19] != '.' || width < 1 || width > 6 || !ReadDigits(text, 20, width, fraction)) {
            return std::nullopt;
        }
        // Scales the fraction to microseconds: ".5" reads as 5 and becomes 500000.
        for (size_t i = width; i < 6; ++i) {
            fraction *= 10;
        }
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, static_cast<int>(month)) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    int64_t days = DaysFromCivil(year, static_cast<int>(month), static_cast<int>(day));
    return days * kMicrosPerDay + ((hour * 60 + minute) * 60 + second) * kMicrosPerSecond +
           fraction;
}

}  // namespace platform

/*
 * Converts between calendar fields, ISO text and one signed count of microseconds since 1970. Text
 * is checked in two stages: a shared reader validates the first 19 characters and builds the value
 * through FromCivil, then each parser decides what may follow them. The way back splits the count
 * into days and a time of day with floor division, so instants before 1970 work too. The helpers
 * share no state; failure comes back as an empty optional plus an optional reason.
 */
#include "engine/time/DateTime.h"

#include <fmt/format.h>

namespace engine {

namespace {
// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's well-known method).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts the year from March, so a leap day falls at its end and the month lengths before it
    // never shift: 2024-02-29 becomes day 365, counted from 0, of year 2023.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil: finds the 400-year era, then the year within it, then the March-based
// day and month.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On an era's last day, 146096, this gives
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would give 400, a year too
    // many.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Rounds toward minus infinity where plain division rounds toward zero: -1 by 1000000 gives -1,
// not 0. `b` must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int micro) {
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Nothing is range checked here, so hour 24 carries into the next day's midnight.
    const int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return {secs * 1000000 + micro};
}

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// `month` must be 1-12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads the 19 characters of "YYYY-MM-DDTHH:MM:SS" at the start of `text` into `out`;
// otherwise says why not.
bool ReadSeconds(std::string_view text, DateTime* out, std::string* why) {
    const auto fail = [&](const std::string& reason) {
        if (why)
            *why = fmt::format("\"{}\" is not a date and time: {}", text, reason);
        return false;
    };
    static constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:dd";
    // The length test comes first and gates the loop, which keeps text[i] in range.
    bool formed = text.size() >= kForm.size();
    for (size_t i = 0; formed && i < kForm.size(); ++i)
        formed = kForm[i] == 'd' ? IsDigit(text[i]) : text[i] == kForm[i];
    if (!formed)
        return fail("expected YYYY-MM-DDTHH:MM:SS");
    const auto number = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 1)
        return fail("year 0000 is not 0001-9999");
    if (month < 1 || month > 12)
        return fail(fmt::format("month {:02} is not 01-12", month));
    // Must follow the month check, because DaysInMonth relies on it.
    if (day < 1 || day > DaysInMonth(year, month))
        return fail(fmt::format("{:04}-{:02} has no day {:02}", year, month, day));
    if (hour > 23)
        return fail(fmt::format("hour {:02} is not 00-23", hour));
    if (minute > 59)
        return fail(fmt::format("minute {:02} is not 00-59", minute));
    if (second > 59)
        return fail(fmt::format("second {:02} is not 00-59", second));
    *out = DateTime::FromCivil(year, month, day, hour, minute, second);
    return true;
}

// Needs at least 19 characters, or substr throws; both callers get here only after ReadSeconds has
// succeeded.
void SayTrailing(std::string_view text, std::string* why) {
    if (why)
        *why = fmt::format("\"{}\" is not a date and time: \"{}\" after the seconds", text,
                           text.substr(19));
}
}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text, std::string* why) {
    DateTime t;
    if (!ReadSeconds(text, &t, why))
        return std::nullopt;
    if (text.size() != 19) {
        SayTrailing(text, why);
        return std::nullopt;
    }
    return t;
}

std::optional<DateTime> DateTime::ParseStored(std::string_view text, std::string* why) {
    DateTime t;
    if (!ReadSeconds(text, &t, why))
        return std::nullopt;
    if (text.size() == 19)
        return t;
    // Longer than 19 characters by now, so text[19] exists.
    size_t pos = 19;
    int micro = 0;
    int digits = 0;
    if (text[pos] == '.') {
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
            // Digits past the sixth are counted but dropped, which truncates the fraction and
            // keeps `micro` from overflowing.
            if (digits < 6)
                micro = micro * 10 + (text[pos] - '0');
        }
    }
    // No digits means either no '.' at all or a bare one; both are refused, as is anything after
    // the digits.
    if (digits == 0 || pos != text.size()) {
        SayTrailing(text, why);
        return std::nullopt;
    }
    // Scales a short fraction up to microseconds: ".5" reads as 5 and is multiplied by 10 five
    // times, to 500000.
    for (; digits < 6; ++digits)
        micro *= 10;
    t.micros += micro;
    return t;
}

void DateTime::ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
    // Flooring keeps `rem` within 0-86399: -1 microsecond gives second -1, day -1 and rem 86399,
    // which is 1969-12-31T23:59:59.
    const int64_t secs = FloorDiv(micros, 1000000);
    const int64_t days = FloorDiv(secs, 86400);
    const int64_t rem = secs - days * 86400;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    day = static_cast<int>(d);
    hour = static_cast<int>(rem / 3600);
    minute = static_cast<int>(rem % 3600 / 60);
    second = static_cast<int>(rem % 60);
}

std::string DateTime::ToIso() const {
    int y, mo, d, h, mi, s;
    ToCivil(y, mo, d, h, mi, s);
    // Floored like ToCivil's seconds, so the fraction is 0-999999 and belongs to the second
    // printed before it.
    const int64_t micro = micros - FloorDiv(micros, 1000000) * 1000000;
    if (micro == 0)
        return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", y, mo, d, h, mi, s);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}", y, mo, d, h, mi, s, micro);
}

}  // namespace engine

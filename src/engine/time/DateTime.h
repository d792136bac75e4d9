// DateTime: a local (naive) date and time with microsecond resolution, as the device's clock
// shows it. Arithmetic is in seconds; text is ISO 8601 "YYYY-MM-DDTHH:MM:SS[.ffffff]", read
// back strictly: a date the calendar does not have, or anything around the form, is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int64_t micros = 0;  // since 1970-01-01T00:00:00 local

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int micro = 0);
    // Exactly "YYYY-MM-DDTHH:MM:SS" naming a time on the calendar: years 0001-9999, a day the
    // month has, hours 00-23, minutes and seconds 00-59, nothing before or after. When it is
    // not, `why` (if given) gets one line naming the text and what is wrong with it.
    static std::optional<DateTime> Parse(std::string_view text, std::string* why = nullptr);
    // What ToIso writes, for times read back from the game's own files: Parse's form with an
    // optional fraction of a second (".f", one digit or more, kept to microseconds).
    static std::optional<DateTime> ParseStored(std::string_view text, std::string* why = nullptr);
    std::string ToIso() const;

    DateTime AddSeconds(double s) const { return {micros + static_cast<int64_t>(s * 1e6)}; }
    // Seconds from `earlier` to this.
    double SecondsSince(const DateTime& earlier) const {
        return static_cast<double>(micros - earlier.micros) / 1e6;
    }
    // Civil fields of this instant.
    void ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.micros == b.micros; }
    friend bool operator<(const DateTime& a, const DateTime& b) { return a.micros < b.micros; }
};

}  // namespace engine

// DateTime: a local (naive) date and time with microsecond resolution, as the device's clock
// shows it. Arithmetic is in seconds; text is ISO 8601 "YYYY-MM-DDTHH:MM:SS[.ffffff]".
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
    static std::optional<DateTime> Parse(std::string_view iso);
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

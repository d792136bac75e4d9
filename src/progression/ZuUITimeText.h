// ZuUITimeText: a wait written in the player's language ("3h 59m", "3 Std. 59 Min."). The
// patterns come from the localization table once, so a countdown that rewrites its label five
// times a second formats into a fixed buffer without looking anything up or allocating.
// Without a table, or for a term it lacks, the English pattern stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {
class Localization;
}

class ZuUITimeText {
  public:
    // {0} is the larger unit, {1} the smaller one.
    static constexpr const char* strSecondsTerm = "Time/Seconds";
    static constexpr const char* strMinutesSecondsTerm = "Time/Minutes Seconds";
    static constexpr const char* strHoursMinutesTerm = "Time/Hours Minutes";
    static constexpr const char* strDaysHoursTerm = "Time/Days Hours";
    // The time a video takes off a wait, in whole hours.
    static constexpr const char* strLessHoursTerm = "Time/Less Hours";

    ZuUITimeText() = default;
    explicit ZuUITimeText(const platform::Localization* table);
    // The table of the running game, if there is one.
    static ZuUITimeText ForGame();

    // The largest two units of `seconds` ("45s", "12m 5s", "3h 59m", "6d 23h" in English),
    // truncated toward zero; negative times read as 0. Returns the length written (cut to
    // `size` - 1 and NUL-terminated).
    size_t Format(float seconds, char* buf, size_t size) const;
    std::string Text(float seconds) const;
    // "- 3h" in English.
    std::string LessHours(int hours) const;

  private:
    std::string seconds_ = "{0}s";
    std::string minutesSeconds_ = "{0}m {1}s";
    std::string hoursMinutes_ = "{0}h {1}m";
    std::string daysHours_ = "{0}d {1}h";
    std::string lessHours_ = "- {0}h";
};

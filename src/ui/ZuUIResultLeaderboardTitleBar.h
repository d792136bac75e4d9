// ZuUIResultLeaderboardTitleBar: the week the leaderboard covers, from the last Sunday (today
// when it is Sunday) to the Sunday after, each as month and day in the current language's
// pattern. It is written once when the screen is created and not refreshed while the app runs.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/time/DateTime.h"

namespace engine {
class TextLabel;
}
namespace platform {
class Localization;
}

class ZuUIResultLeaderboardTitleBar : public engine::Component {
  public:
    engine::TextLabel* dateText = nullptr;

    void Create();

    // Sunday 0 to Saturday 6.
    static int DayOfWeek(const engine::DateTime& t);
    // The week holding `now` in the language's range and month-day patterns
    // (`Localization::FormatWeekRange`; "March 1 ~ March 8" in English, also without a table).
    static std::string WeekText(const engine::DateTime& now, const platform::Localization* loc);
};

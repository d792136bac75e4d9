/*
 * Writes the current week's date range into the "Date" label. WeekText steps back from the given
 * time to Sunday by DayOfWeek, adds seven days and formats both ends. Both functions are static
 * and take the time as an argument, so they can be called without a title bar.
 */
#include "ui/ZuUIResultLeaderboardTitleBar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuGameManager.h"
#include "platform/localization/Localization.h"
#include "ui/ZuUITrace.h"

namespace {
constexpr const char* kEnglishMonths[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
constexpr double kDaySeconds = 86400.0;
constexpr int64_t kDayMicros = 86400LL * 1000000LL;
}  // namespace

void ZuUIResultLeaderboardTitleBar::Create() {
    engine::GameObject* d = gameObject().Find("Date");
    dateText = d ? d->GetComponent<engine::TextLabel>() : nullptr;
    if (!dateText)
        return;
    const platform::Localization* loc =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().localization : nullptr;
    const std::string text = WeekText(engine().clock().Now(), loc);
    dateText->SetText(text);
    ZuUITrace::Text(engine(), *d, text);
}

int ZuUIResultLeaderboardTitleBar::DayOfWeek(const engine::DateTime& t) {
    // Integer division rounds toward zero, so a time before 1970 with a remainder moves down one
    // more day: one microsecond before 1970 gives 0, then -1, and (-1 + 4) % 7 = 3, a Wednesday.
    int64_t days = t.micros / kDayMicros;
    if (t.micros % kDayMicros < 0)
        --days;
    // 1970-01-01 was a Thursday.
    const int64_t w = (days + 4) % 7;
    // The remainder keeps the sign of the dividend: day -5 gives -1, and adding 7 makes it 6,
    // Saturday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string ZuUIResultLeaderboardTitleBar::WeekText(const engine::DateTime& now,
                                                    const platform::Localization* loc) {
    // On a Wednesday, March 4, DayOfWeek is 3, so the range runs from March 1 to March 8. The time
    // of day is carried along unchanged, which does no harm because only month and day are used.
    const engine::DateTime start = now.AddSeconds(-kDaySeconds * DayOfWeek(now));
    const engine::DateTime end = start.AddSeconds(kDaySeconds * 7.0);
    int startMonth = 1, startDay = 1, endMonth = 1, endDay = 1, year = 0, hour = 0, minute = 0,
        second = 0;
    start.ToCivil(year, startMonth, startDay, hour, minute, second);
    end.ToCivil(year, endMonth, endDay, hour, minute, second);
    if (loc)
        return loc->FormatWeekRange(startMonth, startDay, endMonth, endDay);
    // Without a table, English.
    auto monthDay = [](int month, int day) {
        // The clamp keeps the index within the table's 0 to 11.
        return std::string(kEnglishMonths[std::clamp(month, 1, 12) - 1]) + " " +
               std::to_string(day);
    };
    return monthDay(startMonth, startDay) + " ~ " + monthDay(endMonth, endDay);
}

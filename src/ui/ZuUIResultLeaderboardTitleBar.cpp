#include "ui/ZuUIResultLeaderboardTitleBar.h"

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

// The term's text when the table has it, else `fallback`; a missing term is not an error here,
// the English default stands in.
std::string TermOr(const platform::Localization* loc, const std::string& term,
                   const char* fallback) {
    if (loc && loc->HasTerm(term))
        return loc->Get(term);
    return fallback;
}

void ReplaceAll(std::string& s, std::string_view key, const std::string& value) {
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
        s.replace(at, key.size(), value);
}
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
    int64_t days = t.micros / kDayMicros;
    if (t.micros % kDayMicros < 0)
        --days;
    // 1970-01-01 was a Thursday.
    const int64_t w = (days + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string ZuUIResultLeaderboardTitleBar::WeekText(const engine::DateTime& now,
                                                    const platform::Localization* loc) {
    const engine::DateTime start = now.AddSeconds(-kDaySeconds * DayOfWeek(now));
    const engine::DateTime end = start.AddSeconds(kDaySeconds * 7.0);
    std::string text = TermOr(loc, strWeekRangeTerm, "{start} ~ {end}");
    ReplaceAll(text, "{start}", MonthDayText(start, loc));
    ReplaceAll(text, "{end}", MonthDayText(end, loc));
    return text;
}

std::string ZuUIResultLeaderboardTitleBar::MonthDayText(const engine::DateTime& t,
                                                        const platform::Localization* loc) {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    t.ToCivil(year, month, day, hour, minute, second);
    if (month < 1 || month > 12)
        month = 1;
    std::string text = TermOr(loc, strMonthDayPatternTerm, "{month} {day}");
    const std::string monthName =
        TermOr(loc, strMonthTermPrefix + std::to_string(month), kEnglishMonths[month - 1]);
    ReplaceAll(text, "{month}", monthName);
    ReplaceAll(text, "{day}", std::to_string(day));
    return text;
}

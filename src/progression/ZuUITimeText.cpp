/*
 * Turns seconds into text by choosing a pattern to suit the length of the wait and filling in its
 * numbers. The constructor copies the patterns, so an object keeps its language until it is
 * replaced by a new one from ForGame.
 */
#include "progression/ZuUITimeText.h"

#include <cstdio>

#include "game/ZuGameManager.h"
#include "platform/localization/Localization.h"

namespace {

void Take(const platform::Localization* table, const char* term, std::string& pattern) {
    if (table && table->HasTerm(term))
        pattern = table->Get(term);
}

// `pattern` with {0} and {1} replaced by the numbers, into `buf`.
size_t Fill(std::string_view pattern, long long first, long long second, char* buf, size_t size) {
    // A buffer of size 0 has no room even for the closing NUL written at the end.
    if (size == 0)
        return 0;
    size_t w = 0;
    auto put = [&](char c) {
        // Keeps one byte free for the NUL: with a size of 4, 12m 5s is cut to 12m.
        if (w + 1 < size)
            buf[w++] = c;
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only {0} and {1} are replaced; other braces are copied as they stand.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            (pattern[i + 1] == '0' || pattern[i + 1] == '1')) {
            char digits[24];
            const int n = std::snprintf(digits, sizeof digits, "%lld",
                                        pattern[i + 1] == '0' ? first : second);
            for (int k = 0; k < n; ++k)
                put(digits[k]);
            // Together with the loop's own step, this passes all three characters of the
            // placeholder.
            i += 2;
        } else {
            put(pattern[i]);
        }
    }
    buf[w] = '\0';
    return w;
}

}  // namespace

ZuUITimeText::ZuUITimeText(const platform::Localization* table) {
    Take(table, strSecondsTerm, seconds_);
    Take(table, strMinutesSecondsTerm, minutesSeconds_);
    Take(table, strHoursMinutesTerm, hoursMinutes_);
    Take(table, strDaysHoursTerm, daysHours_);
    Take(table, strLessHoursTerm, lessHours_);
}

ZuUITimeText ZuUITimeText::ForGame() {
    return ZuUITimeText(ZuGameManager::Instance ? ZuGameManager::Instance->platform().localization
                                                : nullptr);
}

size_t ZuUITimeText::Format(float seconds, char* buf, size_t size) const {
    // The cast drops the fraction, so 59.9 still reads as 59 seconds.
    const long long t = seconds > 0.0f ? static_cast<long long>(seconds) : 0;
    if (t < 60)
        return Fill(seconds_, t, 0, buf, size);
    if (t < 3600)
        return Fill(minutesSeconds_, t / 60, t % 60, buf, size);
    // For 14399 s, 14399 / 3600 gives 3 and the 3599 s left over give 59, so the English text is
    // 3h 59m.
    if (t < 86400)
        return Fill(hoursMinutes_, t / 3600, (t % 3600) / 60, buf, size);
    return Fill(daysHours_, t / 86400, (t % 86400) / 3600, buf, size);
}

std::string ZuUITimeText::Text(float seconds) const {
    char buf[64];
    return std::string(buf, Format(seconds, buf, sizeof buf));
}

std::string ZuUITimeText::LessHours(int hours) const {
    char buf[64];
    return std::string(buf, Fill(lessHours_, hours, 0, buf, sizeof buf));
}

/*
 * Converts between the engine's microseconds since 1970 and a tagged count of 100-nanosecond ticks
 * since year 1. EncodeLocal takes the UTC offset off before tagging and Decode puts it back, so
 * both must be given the same offset. ParseDecimal reads the number back from its saved text.
 */
#include "progression/ZuChallengeDate.h"

#include <charconv>

namespace {
constexpr uint64_t kLocalMask = 0x8000000000000000ULL;
constexpr uint64_t kUtcMask = 0x4000000000000000ULL;
constexpr uint64_t kKindMask = 0xC000000000000000ULL;
constexpr int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;
constexpr int64_t kTicksPerDay = 86400LL * ZuChallengeDate::TicksPerSecond;

int64_t TicksOf(engine::DateTime t) {
    return t.micros * 10 + ZuChallengeDate::UnixEpochTicks;
}
engine::DateTime FromTicks(int64_t ticks) {
    return {(ticks - ZuChallengeDate::UnixEpochTicks) / 10};
}
}  // namespace

int64_t ZuChallengeDate::EncodeLocal(engine::DateTime local, int64_t utcOffsetSeconds) {
    // For 1970-01-01 09:00 local at an offset of 32400 seconds, the nine hours cancel out and
    // UnixEpochTicks remains.
    int64_t ticks = TicksOf(local) - utcOffsetSeconds * TicksPerSecond;
    // An instant just before year 1 in UTC wraps to the top of the range.
    if (ticks < 0)
        ticks += kTicksCeiling;
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalMask);
}

engine::DateTime ZuChallengeDate::Decode(int64_t binary, int64_t utcOffsetSeconds) {
    const uint64_t kind = static_cast<uint64_t>(binary) & kKindMask;
    int64_t ticks = binary & kTicksMask;
    if (kind == kLocalMask) {
        // Undoes the wrap made in EncodeLocal: a count within a day of the ceiling lies far beyond
        // year 9999, so it can only be a small negative one.
        if (ticks > kTicksCeiling - kTicksPerDay)
            ticks -= kTicksCeiling;
        return FromTicks(ticks + utcOffsetSeconds * TicksPerSecond);
    }
    if (kind == kUtcMask)
        return FromTicks(ticks + utcOffsetSeconds * TicksPerSecond);
    return FromTicks(ticks);
}

std::optional<int64_t> ZuChallengeDate::ParseDecimal(std::string_view text) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // Trailing characters and numbers beyond 64 bits are refused, not cut short.
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return v;
}

engine::DateTime ZuChallengeDate::Midnight(engine::DateTime now) {
    int y, mo, d, h, mi, s;
    now.ToCivil(y, mo, d, h, mi, s);
    return engine::DateTime::FromCivil(y, mo, d);
}

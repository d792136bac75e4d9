// ZuChallengeDate: the saved form of the day the challenges were made: a signed 64-bit number
// whose top two bits give the kind of date-time (local: the top bit) and whose other bits count
// 100-nanosecond ticks since 0001-01-01 00:00 of the same instant in UTC. Encoding and decoding
// with the same offset from UTC give back the same local date-time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/time/DateTime.h"

class ZuChallengeDate {
  public:
    static constexpr int64_t TicksPerSecond = 10000000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UnixEpochTicks = 621355968000000000LL;

    // `local` is a local date-time `utcOffsetSeconds` ahead of UTC.
    static int64_t EncodeLocal(engine::DateTime local, int64_t utcOffsetSeconds);
    static engine::DateTime Decode(int64_t binary, int64_t utcOffsetSeconds);
    // The decimal text of a saved value; nullopt when it is not a decimal 64-bit integer.
    static std::optional<int64_t> ParseDecimal(std::string_view text);
    // Midnight at the start of `now`'s day.
    static engine::DateTime Midnight(engine::DateTime now);
};

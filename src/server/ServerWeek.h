// ServerWeek: the week the shared weekly board counts: from Sunday 00:00 UTC for seven days,
// by the server's clock (players of every time zone share one board, so no device's local
// midnight can decide it). A score made at Sunday 00:00:00 belongs to the new week.
#pragma once

#include <cstdint>
#include <string>

namespace server {

class ServerWeek {
  public:
    static constexpr int64_t kSecondsPerDay = 86400;
    static constexpr int64_t kSeconds = 7 * kSecondsPerDay;

    // Unix seconds of the Sunday 00:00 UTC that starts the week holding `unixSeconds`.
    static int64_t StartOf(int64_t unixSeconds);
    // The week's start as YYYY-MM-DD: the board's key and the answer's label.
    static std::string Label(int64_t weekStart);
    // YYYY-MM-DDTHH:MM:SSZ.
    static std::string IsoTime(int64_t unixSeconds);
};

}  // namespace server

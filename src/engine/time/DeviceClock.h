// DeviceClock: the device's local date and time as the game sees it. It starts at a given
// instant and moves with the engine's real time; tests and scripts can set it or move it
// (also backwards, as a player changing the phone's clock would).
#pragma once

#include "engine/time/DateTime.h"

namespace engine {

class DeviceClock {
  public:
    explicit DeviceClock(DateTime start = DateTime::FromCivil(2026, 1, 1, 12)) : now_(start) {}

    DateTime Now() const { return now_; }
    void Set(DateTime now) { now_ = now; }
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

  private:
    DateTime now_;
};

}  // namespace engine

// ZuUIDailyChallengeNextContainer: the clock of the daily challenge screen that counts down to
// local midnight, when the next challenges come; it runs only while the screen is shown.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/time/DateTime.h"
#include "progression/ZuUIFocusEffectRef.h"

namespace engine {
class TextLabel;
}

class ZuUIDailyChallengeNextContainer : public engine::Component {
  public:
    static constexpr double RemainingTimeStep = 0.2;

    ZuUIFocusEffectRef coinFocusEffectBg;
    engine::TextLabel* timeText = nullptr;

    void Create();
    void Show();
    void Hide();

    // "HH:MM:SS" left until the end of `now`'s day (at 22:15:30, "01:44:29"). `buf` holds at
    // least 10 bytes; returns the length.
    static size_t FormatUntilMidnight(engine::DateTime now, char* buf, size_t size);

  private:
    engine::Routine EnuRemainingTime();
};

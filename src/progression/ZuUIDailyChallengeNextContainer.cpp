/*
 * Show starts a named routine that rewrites the time label until Hide stops it by the same name.
 * Each pass reads the clock afresh instead of counting down, so delays between passes do not add
 * up.
 */
#include "progression/ZuUIDailyChallengeNextContainer.h"

#include <cstdio>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "progression/ZuUILabelText.h"

namespace {
constexpr const char* kRemainingTimeRoutine = "EnuRemainingTime";
}

size_t ZuUIDailyChallengeNextContainer::FormatUntilMidnight(engine::DateTime now, char* buf,
                                                            size_t size) {
    int y, mo, d, h, mi, s;
    now.ToCivil(y, mo, d, h, mi, s);
    // Each field is subtracted from its own maximum, so nothing has to be borrowed: 00:00:00 shows
    // 23:59:59, and 23:59:59 shows 00:00:00.
    const int n = std::snprintf(buf, size, "%02d:%02d:%02d", 23 - h, 59 - mi, 59 - s);
    if (n < 0)
        return 0;
    // snprintf returns the length it wanted to write, so a text that was cut reports size - 1, the
    // characters really in the buffer.
    return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

void ZuUIDailyChallengeNextContainer::Create() {
    coinFocusEffectBg.Find(gameObject(), "Coin Focus Effect Bg");
    if (engine::GameObject* o = gameObject().Find("Time Text"))
        timeText = o->GetComponent<engine::TextLabel>();
}

void ZuUIDailyChallengeNextContainer::Show() {
    coinFocusEffectBg.Show();
    engine().routines().Start(this, kRemainingTimeRoutine, EnuRemainingTime());
}

void ZuUIDailyChallengeNextContainer::Hide() {
    coinFocusEffectBg.Hide();
    engine().routines().Stop(this, kRemainingTimeRoutine);
}

engine::Routine ZuUIDailyChallengeNextContainer::EnuRemainingTime() {
    char buf[10];
    for (;;) {
        const size_t n = FormatUntilMidnight(engine().clock().Now(), buf, sizeof buf);
        ZuUILabelText::Set(engine(), timeText, std::string_view(buf, n));
        // Passing several times a second shows each new second within about 0.2 seconds.
        co_await engine::WaitForSeconds(RemainingTimeStep);
    }
}

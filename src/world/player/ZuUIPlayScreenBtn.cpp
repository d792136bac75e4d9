/*
 * Tracks whether the play area is held and passes the end of a touch on to the cube as a jump. It
 * also runs the hint: Create decides whether it shows, the start of a play sets the time at which
 * it goes, and a routine hides it then.
 */
#include "world/player/ZuUIPlayScreenBtn.h"

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "game/ZuDataManager.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDUserContainer.h"

namespace {
constexpr const char* kHideTutoRoutine = "EnuHideTuto";
}  // namespace

void ZuUIPlayScreenBtn::Create() {
    tutoObj = gameObject().Find("Tuto Container");
    if (!tutoObj)
        return;
    const ZuDataManager* data = ZuDataManager::Instance;
    // Both limits must hold: 2 plays and a best score of 3 show the hint, while a third play or a
    // best of 4 hides it, as does a missing data manager.
    const bool newPlayer = data && data->playCountAllTime() <= MaxTutoPlayCount &&
                           data->GetBestScore() < MinNoTutoBestScore;
    tutoObj->SetActive(newPlayer);
}

bool ZuUIPlayScreenBtn::isTutoShown() const {
    return tutoObj && tutoObj->activeSelf();
}

void ZuUIPlayScreenBtn::StartPlayBeginState() {
    if (!isTutoShown())
        return;
    // Stored as a point in time, not a remainder, so a restart can work out what is left: set at
    // 100 it is 105, and an area shown again at 103 waits 2 more seconds.
    tutoHideTime_ = engine().time().time + TutoShowDuration;
    StartHideTuto();
}

void ZuUIPlayScreenBtn::OnEnable() {
    // Before a play begins the time is negative, so becoming active then starts no countdown.
    if (isTutoShown() && tutoHideTime_ >= 0.0)
        StartHideTuto();
}

void ZuUIPlayScreenBtn::StartHideTuto() {
    const double wait = tutoHideTime_ - engine().time().time;
    engine().routines().Start(this, kHideTutoRoutine, EnuHideTuto(wait > 0.0 ? wait : 0.0));
}

engine::Routine ZuUIPlayScreenBtn::EnuHideTuto(double wait) {
    if (wait > 0.0)
        co_await engine::WaitForSeconds(wait);
    // Marks the countdown as finished, so a later OnEnable does not start another.
    tutoHideTime_ = -1.0;
    if (tutoObj)
        tutoObj->SetActive(false);
}

void ZuUIPlayScreenBtn::OnPointerDown(const engine::PointerEvent& /*eventData*/) {
    isPointerDown_ = true;
}

void ZuUIPlayScreenBtn::OnPointerExit(const engine::PointerEvent& /*eventData*/) {
    isPointerDown_ = false;
}

void ZuUIPlayScreenBtn::OnPointerUp(const engine::PointerEvent& /*eventData*/) {
    // Cleared before the jump, so anything reached from Jump already reads the area as released.
    isPointerDown_ = false;
    // The cube decides: nothing charged, or already in the air, means no jump.
    if (ZuTDUserContainer::Instance && ZuTDUserContainer::Instance->character())
        ZuTDUserContainer::Instance->character()->Jump();
}

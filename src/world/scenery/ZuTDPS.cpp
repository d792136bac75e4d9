/*
 * Runs an effect as a cycle: Play wakes the object, restarts the particles and starts a timed
 * routine, whose end clears the particles, parks the object and calls the listeners. Stop cancels
 * that routine and parks the object directly. Listeners removed during a round of calls are only
 * marked, then erased when the outermost round ends, so that the indices in use stay valid.
 */
#include "world/scenery/ZuTDPS.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Waits.h"

namespace {
constexpr const char* kStopRoutine = "EnuStop";
}  // namespace

void ZuTDPS::Awake() {
    Bind();
}

// Fetches the particle system when first needed, so colour and play calls also work before Awake.
// False means the object has none, and callers then skip their particle work.
bool ZuTDPS::Bind() {
    if (ps)
        return true;
    ps = gameObject().GetComponent<engine::ParticleSystem>();
    if (!ps)
        return false;
    psMain = &ps->main;
    return true;
}

float ZuTDPS::GetDuration() const {
    return psMain ? psMain->duration : 0.0f;
}

void ZuTDPS::StopParticles() {
    if (!Bind())
        return;
    ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    ps->Clear(true);
}

void ZuTDPS::Play(const glm::vec3& vec3Pos) {
    // Active first: a parked object's routines would not survive, nor would it wake.
    gameObject().SetActive(true);
    // The earlier run's timer would cut the new run short: a 2 s effect replayed after 1.5 s would
    // be parked 0.5 s later.
    engine().routines().Stop(this, kStopRoutine);
    StopParticles();
    transform().SetPosition(vec3Pos);
    if (ps)
        ps->Play(true);
    engine().routines().Start(this, kStopRoutine, EnuStop());
}

void ZuTDPS::Play(const glm::vec3& vec3Pos, const glm::vec4& color) {
    SetColor(color);
    Play(vec3Pos);
}

void ZuTDPS::Play(const glm::vec3& vec3Pos, const glm::vec4& minColor, const glm::vec4& maxColor) {
    SetColor(minColor, maxColor);
    Play(vec3Pos);
}

void ZuTDPS::Play(const glm::vec3& vec3Pos, const glm::vec4& minColor, const glm::vec4& maxColor,
                  int maxParticles) {
    SetColor(minColor, maxColor);
    // The limit stays in force for later Play calls that pass no count.
    if (Bind())
        psMain->maxParticles = maxParticles;
    Play(vec3Pos);
}

void ZuTDPS::SetColor(const glm::vec4& color) {
    SetColor(color, color);
}

void ZuTDPS::SetColor(const glm::vec4& minColor, const glm::vec4& maxColor) {
    startColor.min = minColor;
    startColor.max = maxColor;
    if (!Bind())
        return;
    psMain->startColorMin = startColor.min;
    psMain->startColorMax = startColor.max;
}

void ZuTDPS::Stop() {
    engine().routines().Stop(this, kStopRoutine);
    StopParticles();
    gameObject().SetActive(false);
}

engine::Routine ZuTDPS::EnuStop() {
    // Without a particle system the duration is 0, so the run ends after an empty wait and the
    // listeners are still called.
    co_await engine::WaitForSeconds(GetDuration());
    OnFinished();
}

void ZuTDPS::OnFinished() {
    StopParticles();
    gameObject().SetActive(false);
    // Comes last so that a listener can call Play again at once; parking afterwards would switch
    // that new run off.
    RaiseFinishPlay();
}

void ZuTDPS::AddFinishListener(const void* key, std::function<void()> fn) {
    if (!fn)
        return;
    onFinishPlay.push_back(Listener{key, std::move(fn), false});
}

// Drops every listener added under the key, since one key may be used more than once.
void ZuTDPS::RemoveFinishListener(const void* key) {
    for (Listener& l : onFinishPlay) {
        if (l.key == key)
            l.removed = true;
    }
    // Erasing during a round of calls would shift entries under the loop in RaiseFinishPlay, so
    // the mark alone has to do until that loop ends.
    if (raising == 0) {
        onFinishPlay.erase(std::remove_if(onFinishPlay.begin(), onFinishPlay.end(),
                                          [](const Listener& l) { return l.removed; }),
                           onFinishPlay.end());
    }
}

size_t ZuTDPS::FinishListenerCount() const {
    return static_cast<size_t>(std::count_if(onFinishPlay.begin(), onFinishPlay.end(),
                                             [](const Listener& l) { return !l.removed; }));
}

void ZuTDPS::RaiseFinishPlay() {
    ++raising;
    // Listeners added meanwhile wait for the next run's end.
    const size_t count = onFinishPlay.size();
    for (size_t i = 0; i < count; ++i) {
        if (onFinishPlay[i].removed || !onFinishPlay[i].fn)
            continue;
        // Held outside the list while it runs: a listener that adds one may move the list.
        std::function<void()> fn = std::move(onFinishPlay[i].fn);
        fn();
        // The index still names the same entry, because erasing waits and new listeners go to the
        // end. One that removed itself during the call is not put back.
        if (!onFinishPlay[i].removed)
            onFinishPlay[i].fn = std::move(fn);
    }
    if (--raising == 0) {
        onFinishPlay.erase(std::remove_if(onFinishPlay.begin(), onFinishPlay.end(),
                                          [](const Listener& l) { return l.removed; }),
                           onFinishPlay.end());
    }
}

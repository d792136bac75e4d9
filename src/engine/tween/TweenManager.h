// TweenManager: runs every tween of a game from a fixed pool of slots, so steady play never
// allocates: Tick allocates nothing, and a start call allocates only when the pool is full
// (it then adds one more block of the initial capacity, and existing tweens stay in place).
//
// The rules:
//  - Game-time tweens stand still while gameDelta is 0 (time scale 0); real-time tweens
//    (SetUseRealTime) advance by realDelta and keep going.
//  - The delay runs once, before the first play. The start value of a transform tween is read
//    from the transform when the delay ends (SetFrom forces it instead).
//  - loops is the total number of plays: 1 (the default) plays once, n plays n times, 0 or -1
//    plays forever. Restart jumps back to the start value at each play; PingPong reverses
//    direction at each play, one play being one leg. Six plays of 0.3 s last 1.8 s in all.
//  - At the end of the last play the exact end value is written, then onComplete runs once.
//    Time left over past the end of a play carries into the next, so loops never drift.
//  - A tween started during Tick (from a callback) first moves on the next Tick. A tween
//    cancelled during Tick runs no further callback from then on, but its slot is freed only
//    when the Tick is over, so no id can name two tweens within one Tick.
//  - Starting a transform tween replaces (cancels) the one already on the same transform and
//    channel, even if the new one is delayed. Channels: scale, position, each position axis
//    on its own, rotation (RotateLocal and RotateLocalZ share it). A fade is the channel of
//    its canvas group's alpha: a new fade replaces the group's last one and leaves every other
//    tween of the object running. Value tweens never replace.
//  - CancelAll(owner) cancels every tween of that owner. Cancel never runs onComplete, and an
//    id whose tween has ended (its slot possibly reused since) cancels nothing: false.
//  - Zero duration completes on its first Tick (after any delay) with the end value, even at
//    time scale 0; loops do not repeat it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenId.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Transform;

class TweenManager {
  public:
    static constexpr size_t kDefaultCapacity = 512;

    explicit TweenManager(size_t capacity = kDefaultCapacity);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // A float from `from` to `to`; onUpdate writes the value wherever it belongs. The owner
    // (may be null) is only what CancelAll matches.
    TweenHandle Value(const GameObject* owner, float from, float to, float duration,
                      std::function<void(float)> onUpdate);
    TweenHandle Scale(Transform& t, const glm::vec3& to, float duration);
    TweenHandle MoveLocal(Transform& t, const glm::vec3& to, float duration);
    TweenHandle MoveLocalX(Transform& t, float to, float duration);
    TweenHandle MoveLocalY(Transform& t, float to, float duration);
    TweenHandle MoveLocalZ(Transform& t, float to, float duration);
    // Local Euler degrees, interpolated number by number from the start angles (read with
    // angles above 180 taken as negative, so 350 reads as -10) to the given ones.
    TweenHandle RotateLocal(Transform& t, const glm::vec3& toEulerDegrees, float duration);
    TweenHandle RotateLocalZ(Transform& t, float toDegrees, float duration);
    // The group's alpha, from its value when the delay ends (or SetFrom) to `to`. Its owner is
    // the group's object; onUpdate gets the alpha written.
    TweenHandle Fade(CanvasGroup& group, float to, float duration);

    bool Cancel(TweenId id);
    // Cancels every tween of `owner`; returns how many. A null owner matches nothing.
    int CancelAll(const GameObject* owner);
    bool IsRunning(TweenId id) const;
    // Tweens started and not yet ended (waiting in their delay or playing).
    size_t ActiveCount() const { return active_; }
    size_t capacity() const { return slotCount_; }

    void Tick(float gameDelta, float realDelta);
    // Cancels everything. Outside Tick the pool is emptied at once.
    void Clear();

  private:
    friend class TweenHandle;

    TweenHandle Start(TweenKind kind, Transform* target, CanvasGroup* group,
                      const GameObject* owner, const glm::vec3& to, float duration);
    // The tween `id` names while it has not ended; null otherwise.
    Tween* Resolve(TweenId id);
    const Tween* Resolve(TweenId id) const;
    Tween& At(uint32_t slot) const { return blocks_[slot / blockSize_][slot % blockSize_]; }
    void Grow();
    void End(uint32_t slot);
    void Release(uint32_t slot);
    void Advance(uint32_t slot, float dt);
    void BeginPlay(Tween& t);
    // Writes the value at eased factor `f` and runs onUpdate; false if that cancelled it.
    bool Write(Tween& t, float f);

    size_t blockSize_;
    std::vector<std::unique_ptr<Tween[]>> blocks_;
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> freeSlots_;
    // Slots that ended during the current Tick, freed when it is over.
    std::vector<uint32_t> endedInTick_;
    size_t active_ = 0;
    uint32_t tickSerial_ = 0;
    bool ticking_ = false;
};

}  // namespace engine

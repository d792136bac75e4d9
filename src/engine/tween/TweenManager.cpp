/*
 * Runs tweens from a pool of slots that grows in blocks. Start takes a free slot and hands out an
 * id; Tick moves the live tweens through Advance, which waits out the delay, has BeginPlay fix the
 * start value, then has Write put the eased value on the target. End marks a tween finished and
 * Release empties its slot for reuse, at once or, while Tick runs, after its loop. Callbacks may
 * start, cancel or replace tweens in the middle of a Tick, which is why Write checks that the
 * tween is still live after calling them.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

// Euler angles come back in [0, 360); reading the upper half as negative lets a tween from
// 350 to 10 pass through 0 instead of turning most of the way round.
glm::vec3 SignedDegrees(glm::vec3 a) {
    for (int i = 0; i < 3; ++i) {
        if (a[i] > 180.0f)
            a[i] -= 360.0f;
    }
    return a;
}

float NonNegative(float x) {
    return x > 0.0f ? x : 0.0f;
}

}  // namespace

// A block of 0 slots would leave Start with an empty free list even after Grow.
TweenManager::TweenManager(size_t capacity) : blockSize_(capacity > 0 ? capacity : 1) {
    Grow();
}

TweenManager::~TweenManager() = default;

void TweenManager::Grow() {
    // A new block leaves every existing slot where it is, so references held during Tick stay
    // good even when a callback starts tweens into a full pool.
    blocks_.push_back(std::make_unique<Tween[]>(blockSize_));
    const uint32_t first = slotCount_;
    slotCount_ += static_cast<uint32_t>(blockSize_);
    // Both lists get room for every slot, so End and Release do not reallocate: a slot is in each
    // list at most once.
    freeSlots_.reserve(slotCount_);
    endedInTick_.reserve(slotCount_);
    // Pushed from the top down so that the lowest slot is taken first: a first block of 4 pushes
    // 3, 2, 1, 0.
    for (uint32_t i = slotCount_; i > first; --i)
        freeSlots_.push_back(i - 1);
}

TweenHandle TweenManager::Start(TweenKind kind, Transform* target, CanvasGroup* group,
                                const GameObject* owner, const glm::vec3& to, float duration) {
    // A newer tween ends the old one of the same kind on the same target, without its onComplete.
    // Position and PositionX are different kinds, so they do not replace each other; value tweens
    // have no target and run side by side.
    if (target || group) {
        for (uint32_t i = 0; i < slotCount_; ++i) {
            const Tween& old = At(i);
            if (old.live() && old.kind == kind && old.target == target && old.group == group)
                End(i);
        }
    }
    if (freeSlots_.empty())
        Grow();
    const uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    Tween& t = At(slot);
    const uint32_t generation = t.generation;
    // Wipes the last occupant's settings, but the generation must survive or old ids would match
    // again.
    t = Tween{};
    t.generation = generation;
    t.kind = kind;
    t.target = target;
    t.group = group;
    t.owner = owner;
    t.to = to;
    t.duration = NonNegative(duration);
    // Waiting even with no delay, so setters chained after Start are in place before BeginPlay
    // reads them.
    t.phase = TweenPhase::Waiting;
    t.bornTick = tickSerial_;
    ++active_;
    return TweenHandle(*this, TweenId{slot, generation});
}

TweenHandle TweenManager::Value(const GameObject* owner, float from, float to, float duration,
                                std::function<void(float)> onUpdate) {
    TweenHandle h = Start(TweenKind::Value, nullptr, nullptr, owner, glm::vec3(to), duration);
    Tween& t = At(h.id().slot);
    t.from = glm::vec3(from);
    t.apply = std::move(onUpdate);
    return h;
}

TweenHandle TweenManager::Scale(Transform& t, const glm::vec3& to, float duration) {
    return Start(TweenKind::Scale, &t, nullptr, &t.gameObject(), to, duration);
}

TweenHandle TweenManager::MoveLocal(Transform& t, const glm::vec3& to, float duration) {
    return Start(TweenKind::Position, &t, nullptr, &t.gameObject(), to, duration);
}

TweenHandle TweenManager::MoveLocalX(Transform& t, float to, float duration) {
    return Start(TweenKind::PositionX, &t, nullptr, &t.gameObject(), glm::vec3(to), duration);
}

TweenHandle TweenManager::MoveLocalY(Transform& t, float to, float duration) {
    return Start(TweenKind::PositionY, &t, nullptr, &t.gameObject(), glm::vec3(to), duration);
}

TweenHandle TweenManager::MoveLocalZ(Transform& t, float to, float duration) {
    return Start(TweenKind::PositionZ, &t, nullptr, &t.gameObject(), glm::vec3(to), duration);
}

TweenHandle TweenManager::RotateLocal(Transform& t, const glm::vec3& toEulerDegrees,
                                      float duration) {
    return Start(TweenKind::Rotation, &t, nullptr, &t.gameObject(), toEulerDegrees, duration);
}

TweenHandle TweenManager::RotateLocalZ(Transform& t, float toDegrees, float duration) {
    TweenHandle h =
        Start(TweenKind::Rotation, &t, nullptr, &t.gameObject(), glm::vec3(toDegrees), duration);
    // The angle sits in all three axes of the end value for now; BeginPlay puts the current X and
    // Y over the first two.
    At(h.id().slot).zOnly = true;
    return h;
}

TweenHandle TweenManager::Fade(CanvasGroup& group, float to, float duration) {
    return Start(TweenKind::Alpha, nullptr, &group, &group.gameObject(), glm::vec3(to), duration);
}

const Tween* TweenManager::Resolve(TweenId id) const {
    if (!id.valid() || id.slot >= slotCount_)
        return nullptr;
    const Tween& t = At(id.slot);
    // An ended tween keeps its generation until Release, so the phase has to be checked as well.
    if (t.generation != id.generation || !t.live())
        return nullptr;
    return &t;
}

Tween* TweenManager::Resolve(TweenId id) {
    return const_cast<Tween*>(std::as_const(*this).Resolve(id));
}

bool TweenManager::Cancel(TweenId id) {
    if (!Resolve(id))
        return false;
    End(id.slot);
    return true;
}

int TweenManager::CancelAll(const GameObject* owner) {
    // Tweens without an owner hold null and would otherwise all match.
    if (!owner)
        return 0;
    int n = 0;
    for (uint32_t i = 0; i < slotCount_; ++i) {
        const Tween& t = At(i);
        if (t.live() && t.owner == owner) {
            End(i);
            ++n;
        }
    }
    return n;
}

bool TweenManager::IsRunning(TweenId id) const {
    return Resolve(id) != nullptr;
}

// Takes a live slot only: a second call would count active_ down twice and free the slot twice.
void TweenManager::End(uint32_t slot) {
    At(slot).phase = TweenPhase::Ended;
    --active_;
    // During Tick a callback of this very tween may still be on the stack.
    if (ticking_) {
        endedInTick_.push_back(slot);
    } else {
        Release(slot);
    }
}

void TweenManager::Release(uint32_t slot) {
    Tween& t = At(slot);
    t.apply = nullptr;
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
    t.target = nullptr;
    t.group = nullptr;
    t.owner = nullptr;
    t.phase = TweenPhase::Free;
    // Generation 0 marks an id that names nothing, so the count wraps from 4294967295 to 1.
    if (++t.generation == 0)
        t.generation = 1;
    freeSlots_.push_back(slot);
}

void TweenManager::Clear() {
    for (uint32_t i = 0; i < slotCount_; ++i) {
        if (At(i).live())
            End(i);
    }
}

void TweenManager::Tick(float gameDelta, float realDelta) {
    if (ticking_)
        return;
    ticking_ = true;
    ++tickSerial_;
    gameDelta = NonNegative(gameDelta);
    realDelta = NonNegative(realDelta);
    // slotCount_ is read every pass: a callback may grow the pool (its new tweens wait anyway).
    for (uint32_t i = 0; i < slotCount_; ++i) {
        const Tween& t = At(i);
        if (!t.live() || t.bornTick == tickSerial_)
            continue;
        Advance(i, t.realTime ? realDelta : gameDelta);
    }
    ticking_ = false;
    // The loop is over and none of its callbacks is still running, so the ended slots can be
    // emptied.
    for (size_t k = 0; k < endedInTick_.size(); ++k)
        Release(endedInTick_[k]);
    endedInTick_.clear();
}

void TweenManager::BeginPlay(Tween& t) {
    t.phase = TweenPhase::Playing;
    const bool forced = t.hasForcedFrom;
    switch (t.kind) {
        case TweenKind::Value:
            if (forced)
                t.from = glm::vec3(t.forcedFrom.x);
            break;
        case TweenKind::Alpha:
            t.from = glm::vec3(forced ? t.forcedFrom.x : t.group->alpha);
            break;
        case TweenKind::Scale:
            t.from = forced ? t.forcedFrom : t.target->localScale();
            break;
        case TweenKind::Position:
            t.from = forced ? t.forcedFrom : t.target->localPosition();
            break;
        case TweenKind::PositionX:
        case TweenKind::PositionY:
        case TweenKind::PositionZ: {
            // Relies on PositionX, PositionY and PositionZ following one another in TweenKind:
            // PositionY gives 1, the y component.
            const int axis = static_cast<int>(t.kind) - static_cast<int>(TweenKind::PositionX);
            t.from = glm::vec3(forced ? t.forcedFrom.x : t.target->localPosition()[axis]);
            break;
        }
        case TweenKind::Rotation: {
            // Only the start is made signed: a tween from 10 to 350 still turns through 340
            // degrees.
            const glm::vec3 current = SignedDegrees(t.target->localEulerAngles());
            if (t.zOnly) {
                t.from = current;
                if (forced)
                    t.from.z = t.forcedFrom.z;
                t.to.x = current.x;
                t.to.y = current.y;
            } else {
                t.from = forced ? t.forcedFrom : current;
            }
            break;
        }
    }
}

bool TweenManager::Write(Tween& t, float f) {
    // This form is exact at both ends: f = 0 gives `from`, f = 1 gives `to`.
    const glm::vec3 v = t.from * (1.0f - f) + t.to * f;
    switch (t.kind) {
        case TweenKind::Value:
            if (t.apply)
                t.apply(v.x);
            break;
        case TweenKind::Scale:
            t.target->SetLocalScale(v);
            break;
        case TweenKind::Position:
            t.target->SetLocalPosition(v);
            break;
        case TweenKind::PositionX:
        case TweenKind::PositionY:
        case TweenKind::PositionZ: {
            const int axis = static_cast<int>(t.kind) - static_cast<int>(TweenKind::PositionX);
            // Reads the position afresh and changes one axis, so an X and a Y tween can move the
            // same target together.
            glm::vec3 p = t.target->localPosition();
            p[axis] = v.x;
            t.target->SetLocalPosition(p);
            break;
        }
        case TweenKind::Rotation:
            t.target->SetLocalEulerAngles(v);
            break;
        case TweenKind::Alpha:
            t.group->alpha = v.x;
            break;
    }
    // The apply callback may have cancelled this tween; false tells Advance to leave it alone.
    if (!t.live())
        return false;
    if (t.onUpdate) {
        const bool scalar = t.kind == TweenKind::Value || t.kind == TweenKind::Alpha;
        t.onUpdate(scalar ? v.x : f);
        if (!t.live())
            return false;
    }
    return true;
}

void TweenManager::Advance(uint32_t slot, float dt) {
    Tween& t = At(slot);
    if (t.phase == TweenPhase::Waiting) {
        t.elapsed += dt;
        if (t.elapsed < t.delay)
            return;
        // The overshoot counts toward the first play: a 0.5 s delay and two 0.3 s steps leave 0.1
        // s.
        t.elapsed -= t.delay;
        BeginPlay(t);
    } else {
        if (dt <= 0.0f)
            return;
        t.elapsed += dt;
    }

    const bool endless = t.loops <= 0;
    const double d = t.duration;
    const bool pingPong = t.loopType == LoopType::PingPong;
    // A microsecond of tolerance: frame times given as floats (0.02f) must end a 0.3 s tween on
    // its 15th frame, not the 16th.
    if (d <= 0.0 || (!endless && t.elapsed + 1e-6 >= d * t.loops)) {
        // The end depends on the direction of the last play: 2 ping-pong plays end on the start
        // value, 3 on the end value (Shake returns to the start either way). An endless tween of
        // zero duration counts as a single play.
        const int lastPlay = endless ? 0 : t.loops - 1;
        const bool reversed = pingPong && (lastPlay % 2 == 1);
        // Cancelled by its own callback, the tween has already ended, so there is no second End
        // and no onComplete.
        if (!Write(t, EaseValue(t.ease, reversed ? 0.0f : 1.0f)))
            return;
        // Ended before the callback, so that onComplete can start a new tween on the same target
        // without ending this one twice.
        End(slot);
        if (t.onComplete)
            t.onComplete();
        return;
    }
    if (endless) {
        // Two plays are a whole cycle for either loop type; dropping whole cycles keeps the
        // clock small without moving the phase.
        t.elapsed = std::fmod(t.elapsed, 2.0 * d);
    }
    // With d = 0.5 and elapsed 0.7, plays is 1 and legT 0.4; a ping-pong tween is then on its way
    // back and eases 0.6 instead.
    const double plays = std::floor(t.elapsed / d);
    const float legT = static_cast<float>((t.elapsed - plays * d) / d);
    const bool reversed = pingPong && std::fmod(plays, 2.0) == 1.0;
    Write(t, EaseValue(t.ease, reversed ? 1.0f - legT : legT));
}

}  // namespace engine

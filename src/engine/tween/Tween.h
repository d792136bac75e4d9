// Tween: one slot of the tween pool, holding what a tween was asked to do and how far it has
// got. Only TweenManager and TweenHandle touch it; game code holds a TweenId or a handle.
#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "engine/tween/Easing.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Transform;

enum class LoopType { Restart, PingPong };

// What a tween writes. Transform kinds, and a canvas group's alpha, are also the channels on
// which a newer tween replaces an older one on the same target.
enum class TweenKind : uint8_t {
    Value,
    Scale,
    Position,
    PositionX,
    PositionY,
    PositionZ,
    Rotation,
    Alpha
};

enum class TweenPhase : uint8_t {
    Free,
    Waiting,  // in its delay
    Playing,
    Ended,  // completed or cancelled; the slot is freed once the current Tick is over
};

struct Tween {
    // What to do.
    TweenKind kind = TweenKind::Value;
    Transform* target = nullptr;
    CanvasGroup* group = nullptr;  // Alpha only
    const GameObject* owner = nullptr;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 forcedFrom{0.0f};
    bool hasForcedFrom = false;
    // RotateLocalZ: only the Z angle moves; X and Y hold what they were at the start.
    bool zOnly = false;
    bool realTime = false;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    // Total plays; 0 or less plays forever.
    int loops = 1;
    float duration = 0.0f;
    float delay = 0.0f;
    std::function<void(float)> apply;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;

    // How far it got.
    TweenPhase phase = TweenPhase::Free;
    uint32_t generation = 1;
    // The Tick during which it was started; it first moves on the Tick after.
    uint32_t bornTick = 0;
    // Seconds spent in the delay, then seconds since the first play began. Double, so that
    // hours of loops keep their phase.
    double elapsed = 0.0;

    bool live() const { return phase == TweenPhase::Waiting || phase == TweenPhase::Playing; }
};

}  // namespace engine

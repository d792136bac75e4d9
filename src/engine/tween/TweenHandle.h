// TweenHandle: a small copyable view of one tween, for configuring it fluently right after it
// was started. Every setter writes into the tween's slot; once the tween has ended (or for a
// default handle) the setters do nothing, so a kept handle can never touch another tween.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"

namespace engine {

class TweenManager;

class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenManager& manager, TweenId id) : manager_(&manager), id_(id) {}

    TweenHandle& SetEase(Ease ease);
    // Seconds before the first play; the start value is read when it ends.
    TweenHandle& SetDelay(float seconds);
    // Real time ignores the time scale (and pauses of game time).
    TweenHandle& SetUseRealTime(bool realTime);
    // Total number of plays; 0 or -1 plays forever.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Called each step with the eased value (float tweens and fades) or eased progress
    // (transform tweens).
    TweenHandle& SetOnUpdate(std::function<void(float)> onUpdate);
    // Called once after the last play wrote the end value; never on cancel.
    TweenHandle& SetOnComplete(std::function<void()> onComplete);
    // Forces the start value instead of reading it when the delay ends. A float tween takes
    // x of a vector; a vector tween takes a float on every axis.
    TweenHandle& SetFrom(float from);
    TweenHandle& SetFrom(const glm::vec3& from);

    TweenId id() const { return id_; }

  private:
    Tween* Slot() const;

    TweenManager* manager_ = nullptr;
    TweenId id_;
};

}  // namespace engine

// Waits: the things a Routine can co_await. Each one suspends the routine and tells the runner
// what ends the suspension; the runner checks once per Tick.
//
// Every wait counts from the Tick after the one it began in: a wait begun while the runner
// ticks (because a routine resumed, or a routine or delayed call started another) never counts
// that Tick. A wait begun between Ticks counts from the next Tick. So NextFrame() always
// resumes on the next Tick, never on the current one, and a loop around any wait can't spin
// inside one Tick.
//
// Time waits report their overshoot: how far past the requested time the Tick that ended them
// reached. A routine that repeats on a period subtracts it to stay on beat:
//
//   engine::Routine Pulse(Beacon* beacon) {
//       double late = 0.0;
//       for (;;) {
//           late = co_await engine::WaitForSeconds(0.5 - late);  // game time: pauses at scale 0
//           beacon->Flash();
//       }
//   }
//   engine::Routine AfterTap(Input* input) {
//       co_await engine::WaitUntil([input] { return input->Tapped(); });
//       co_await engine::WaitForRealSeconds(1.0);  // real time: runs on while paused
//   }
//
// The waits can only be awaited inside a Routine, since they talk to its promise.
#pragma once

#include <functional>
#include <utility>

#include "engine/routine/Routine.h"

namespace engine {

// Waits `seconds` on one clock; shared by the game and real time waits.
class [[nodiscard]] TimeWait {
  public:
    // A wait of `seconds` (below 0 counts as 0) on `clock`.
    TimeWait(double seconds, TimeKind clock) noexcept
        : seconds_(seconds > 0.0 ? seconds : 0.0), clock_(clock) {}

    // Always suspends: even a zero wait lasts until the next Tick.
    bool await_ready() const noexcept { return false; }
    // Hands the wait to the routine's promise.
    void await_suspend(Routine::Handle routine) noexcept {
        promise_ = &routine.promise();
        Routine::Wait wait;
        wait.kind = Routine::Wait::Kind::Time;
        wait.clock = clock_;
        wait.seconds = seconds_;
        promise_->BeginWait(wait);
    }
    // Seconds past the requested time at the Tick that ended the wait (>= 0).
    double await_resume() const noexcept { return promise_->wait.overshoot; }

  private:
    double seconds_;                            // requested length
    TimeKind clock_;                            // which clock counts
    Routine::promise_type* promise_ = nullptr;  // the waiting routine, once suspended
};

// Waits on game time: stands still while the time scale is 0.
class [[nodiscard]] WaitForSeconds : public TimeWait {
  public:
    // A wait of `seconds` game seconds.
    explicit WaitForSeconds(double seconds) noexcept : TimeWait(seconds, TimeKind::Game) {}
};

// Waits on real time: ignores the time scale.
class [[nodiscard]] WaitForRealSeconds : public TimeWait {
  public:
    // A wait of `seconds` real seconds.
    explicit WaitForRealSeconds(double seconds) noexcept : TimeWait(seconds, TimeKind::Real) {}
};

// Waits a number of Ticks.
class [[nodiscard]] WaitForFrames {
  public:
    // A wait of `frames` Ticks (below 1 counts as 1).
    explicit WaitForFrames(int frames) noexcept : frames_(frames > 1 ? frames : 1) {}

    // Always suspends.
    bool await_ready() const noexcept { return false; }
    // Hands the wait to the routine's promise.
    void await_suspend(Routine::Handle routine) noexcept {
        Routine::Wait wait;
        wait.kind = Routine::Wait::Kind::Frames;
        wait.frames = frames_;
        routine.promise().BeginWait(wait);
    }
    // Frame waits have no overshoot.
    void await_resume() const noexcept {}

  private:
    int frames_;  // Ticks to wait
};

// Waits one Tick.
[[nodiscard]] inline WaitForFrames NextFrame() noexcept {
    return WaitForFrames(1);
}

// Waits until a predicate holds; the runner asks it once per Tick, from the next Tick on.
class [[nodiscard]] WaitUntil {
  public:
    // A wait that ends at the first Tick where `done` returns true (an empty one ends at once).
    explicit WaitUntil(std::function<bool()> done) noexcept : done_(std::move(done)) {}

    // Only an empty predicate skips the wait; a true one still waits for the next Tick.
    bool await_ready() const noexcept { return !done_; }
    // Hands the predicate to the routine's promise; it stays here, in the routine's frame.
    void await_suspend(Routine::Handle routine) noexcept {
        Routine::Wait wait;
        wait.kind = Routine::Wait::Kind::Until;
        wait.until = &done_;
        routine.promise().BeginWait(wait);
    }
    // Nothing to report.
    void await_resume() const noexcept {}

  private:
    std::function<bool()> done_;  // the condition, asked once per Tick
};

}  // namespace engine

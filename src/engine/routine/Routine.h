// Routine: a coroutine that does nothing until a RoutineRunner runs it, and that owns its frame
// (and with it every local, every nested child) until it is handed over.
//
// A Routine is a piece of game logic that spreads over many frames: show a banner after three
// seconds, blink a light until something happens, play a sequence of steps. It is written as a
// straight function with co_await at the points where it waits; the awaitables live in
// Waits.h. The coroutine starts suspended, so creating one runs none of its body: the runner
// decides when it first runs (RoutineRunner::Start runs it at once, up to its first wait).
//
// Ownership is in the type. A Routine is move-only and unique: whoever holds it owns the
// frame, and dropping it destroys the frame. Start moves it into the runner, which then owns
// it; what the caller gets back is a RoutineId, a weak key that may outlive the routine.
// Awaiting one Routine from another moves the child into the parent's frame, so stopping the
// parent destroys the child too.
//
// A stopped routine is destroyed where it is suspended: the rest of its body never runs, but
// its locals are destroyed in order. Cleanup that must happen (hide a panel, release a lock)
// therefore lives in a local guard object whose destructor does it, never in code after a
// co_await.
//
//   engine::Routine Blink(Light* light) {
//       HideOnExit guard{light};  // runs however the routine ends
//       for (;;) {
//           light->Toggle();
//           co_await engine::WaitForSeconds(0.5);
//       }
//   }
//   engine::Routine Intro(Light* light) {
//       co_await engine::NextFrame();
//       co_await Blink(light);  // nested child: Intro resumes when Blink returns
//   }
//   runner.Start(this, "Intro", Intro(light));
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/compat/Coroutine.h"

namespace engine {

class RoutineRunner;

// Which clock a wait or a delayed call follows.
enum class TimeKind : uint8_t {
    Game,  // scaled game time: stands still while the time scale is 0
    Real,  // unscaled real time
};

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    // What a suspended routine waits for: written by the awaitables, read by the runner.
    struct Wait {
        // The kinds of suspension the runner knows how to end.
        enum class Kind : uint8_t {
            Resume,  // ready now: not started yet, or its wait just ended
            Time,    // `seconds` on `clock`
            Frames,  // `frames` more Ticks
            Until,   // `*until` returns true
            Child,   // a nested routine runs; this one resumes when it returns
        };
        Kind kind = Kind::Resume;                      // what ends the wait
        TimeKind clock = TimeKind::Game;               // the clock of a Time wait
        int frames = 0;                                // Ticks left in a Frames wait
        double seconds = 0.0;                          // length of a Time wait
        double elapsed = 0.0;                          // time counted so far toward `seconds`
        double overshoot = 0.0;                        // how far past `seconds` it ended
        const std::function<bool()>* until = nullptr;  // predicate, owned by the awaiter
    };

    // The coroutine's promise: its wait and its links to a nesting parent and child.
    struct promise_type {
        Wait wait;      // the current suspension
        Handle parent;  // the routine awaiting this one, if nested
        Handle child;   // the routine this one awaits, if any

        // The frame is handed to a Routine that owns it.
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        // Lazy start: the runner decides when the body first runs.
        co::suspend_always initial_suspend() noexcept { return {}; }
        // Stays suspended at the end so its owner, not the coroutine, frees the frame.
        co::suspend_always final_suspend() noexcept { return {}; }
        // Routines return nothing.
        void return_void() noexcept {}
        // The engine is built to run without exceptions.
        void unhandled_exception() noexcept { std::terminate(); }
        // Records the wait the routine is about to suspend on.
        void BeginWait(Wait next) noexcept { wait = next; }
    };

    // The awaiter behind `co_await child`: links the child below the awaiting routine.
    struct ChildAwaiter;

    // An empty routine: owns nothing, and starting it does nothing.
    Routine() noexcept = default;
    // Takes over another routine's frame.
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    // Destroys the frame held now and takes over another's.
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // Destroys the frame, running the destructors of the locals alive at the suspension.
    ~Routine() { Reset(); }

    // True while this object owns a frame.
    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }
    // True once the body has returned (false for an empty routine).
    bool Done() const noexcept { return handle_ && handle_.done(); }

    // Runs `child` as a nested routine of the awaiting one; it must be a Routine itself.
    ChildAwaiter operator co_await() && noexcept;

  private:
    friend class RoutineRunner;

    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    // Destroys the owned frame, if any.
    void Reset() noexcept {
        if (handle_) {
            std::exchange(handle_, {}).destroy();
        }
    }

    Handle handle_;  // the owned frame, or empty
};

struct Routine::ChildAwaiter {
    Routine child;  // kept in the parent's frame: destroying the parent destroys it

    // An empty child is done at once.
    bool await_ready() const noexcept { return !child; }
    // The runner sees the child as the innermost routine and runs it before returning.
    void await_suspend(Handle parent) noexcept {
        parent.promise().child = child.handle_;
        Wait waitForChild;
        waitForChild.kind = Wait::Kind::Child;
        parent.promise().BeginWait(waitForChild);
        child.handle_.promise().parent = parent;
    }
    // Routines return nothing.
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept {
    return ChildAwaiter{std::move(*this)};
}

}  // namespace engine

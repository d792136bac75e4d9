// RoutineRunner: runs routines and delayed calls, each under an owner and a name, in a fixed
// and repeatable order, on time it is given (it never reads a clock).
//
// The engine owns one runner and ticks it once per frame after the components' Update. Game
// code starts routines and schedules delayed calls under its own address as the owner, so the
// engine can stop everything a component left behind when it is disabled or destroyed:
//
//   engine::Routine Banner::ShowLater() {
//       co_await engine::WaitForSeconds(3.0);
//       ad->Show();
//   }
//   routines.Start(this, "ShowLater", ShowLater());       // runs up to the wait right now
//   routines.Stop(this, "ShowLater");                      // destroys it where it waits
//   routines.Invoke(this, "Next", 0.3, [this] { Next(); });  // a call in 0.3 game seconds
//   routines.CancelInvoke(this, "Next");
//   routines.Tick(gameDelta, realDelta);                   // once per frame
//
// Stopping is a kill: the routine's frame is destroyed where it is suspended, its locals'
// destructors run, the rest of its body never does. Code that must run on the way out belongs
// in a guard object (see Routine.h).
//
// The rules, all backed by RoutineTest:
//  - A time wait of S seconds ends on the first Tick at which the time counted since it began
//    reaches S, within 1e-6 s (15 Ticks of 0.02 end a 0.3 s wait on the 15th, also when S came
//    from a float such as 0.3f). Its result is
//    the overshoot: a 0.25 s wait hit by Ticks of 0.1 ends at 0.3 and returns 0.05.
//  - Game time waits and game time delayed calls count gameDelta, so they stand still while it
//    is 0; real time ones count realDelta and ignore the time scale.
//  - A wait, or a delayed call, that begins during a Tick counts from the next Tick; one that
//    begins between Ticks counts from the next one. With BeginFrame in use (the engine calls
//    it first thing each frame), one begun in a frame before its Tick (from an Update) waits
//    for the next frame's Tick. WaitForFrames(1) ends on the next counted Tick.
//    A delayed call that schedules another (of any name) gives it its full time from the next
//    Tick.
//  - Start runs the routine at once, up to its first suspension, wherever it is called from:
//    between Ticks, from a routine, from a delayed call. A routine that ends without waiting
//    is done when Start returns.
//  - Starting a name the owner already runs stops the old routine first. Names are per owner;
//    delayed calls of one name may pile up, and CancelInvoke cancels them all.
//  - A routine stopped while it runs (it stops itself, by name or by its owner's StopAll, or
//    something it calls does) runs on to its next suspension, then is destroyed there, never
//    resumed. It no longer counts as running from the moment it is stopped.
//  - Routines and delayed calls due in one Tick run in the order they were started and
//    scheduled, interleaved: one order for both.
//  - Awaiting a Routine runs it as a nested child at once; the parent resumes in the same Tick
//    the child returns. Stopping the parent destroys the child.
//  - Routines started or calls scheduled while Clear runs (from a guard's destructor) are
//    dropped, so teardown ends.
//
// Steady play does not allocate: slots are recycled, names keep their storage, and Tick only
// moves what exists. Starting a routine allocates its frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"

namespace engine {

// A weak key to one started routine; it goes stale when the routine ends or is stopped.
struct RoutineId {
    static constexpr uint32_t kNoSlot = UINT32_MAX;  // the slot of an id that names nothing
    uint32_t slot = kNoSlot;                         // index in the runner's table
    uint32_t generation = 0;                         // tells reuses of one slot apart

    // False for the id of a routine that was never started.
    bool Valid() const { return slot != kNoSlot; }
    // Same slot, same generation.
    friend bool operator==(const RoutineId&, const RoutineId&) = default;
};

class RoutineRunner {
  public:
    // An empty runner, with room for a typical game's routines.
    RoutineRunner();
    // Destroys every routine and delayed call (see Clear).
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Stops `owner`'s `name` if it runs, then runs `routine` up to its first suspension.
    RoutineId Start(const void* owner, std::string_view name, Routine routine);
    // Stops `owner`'s routine `name`; false if none runs.
    bool Stop(const void* owner, std::string_view name);
    // Stops the routine `id`; false if it has already ended or been stopped.
    bool Stop(RoutineId id);
    // Stops every routine of `owner` (not its delayed calls); returns how many.
    int StopAll(const void* owner);
    // True while `owner`'s routine `name` runs (not once it is stopped).
    bool IsRunning(const void* owner, std::string_view name) const;
    // True while the routine `id` runs.
    bool IsRunning(RoutineId id) const;
    // Routines running now, over all owners.
    size_t RunningCount() const;

    // Calls `fn` after `seconds` (below 0 counts as 0) on `kind` time, from the next Tick on.
    void Invoke(const void* owner, std::string_view name, double seconds, std::function<void()> fn,
                TimeKind kind = TimeKind::Game);
    // Cancels every pending call `name` of `owner`; returns how many.
    int CancelInvoke(const void* owner, std::string_view name);
    // Cancels every pending call of `owner`; returns how many.
    int CancelAllInvokes(const void* owner);
    // True while a call `name` of `owner` is pending (not while it runs).
    bool IsInvoking(const void* owner, std::string_view name) const;

    // Advances every wait and delayed call by one frame and runs what is due, in start order.
    void Tick(double gameDelta, double realDelta);
    // Marks the start of a frame. Once used, what starts between a frame's start and its Tick
    // counts from the next frame's Tick, as if it had started at the frame's end.
    void BeginFrame() {
        framesMarked_ = true;
        ++frame_;
    }
    // Destroys every routine and delayed call; a routine running right now goes at its next
    // suspension.
    void Clear();

  private:
    // Where a slot is in its life.
    enum class State : uint8_t {
        Free,      // on the free list, not in the order
        Active,    // a running routine or a pending call
        Stopping,  // a routine stopped while it runs: destroyed at its next suspension
        Dead,      // ended while the order is walked; recycled once the walk is over
    };

    // One routine or one delayed call.
    struct Slot {
        const void* owner = nullptr;      // the key StopAll and CancelAllInvokes match
        std::string name;                 // kept across reuses so it keeps its storage
        Routine routine;                  // the routine, for a routine slot
        std::function<void()> fn;         // the call, for a delayed call slot
        double seconds = 0.0;             // delay of a call
        double elapsed = 0.0;             // time counted toward the delay
        uint32_t generation = 0;          // bumped on every retirement
        State state = State::Free;        // see State
        TimeKind clock = TimeKind::Game;  // the clock of a call
        bool isInvoke = false;            // a delayed call rather than a routine
        bool running = false;             // its code is on the stack now: don't destroy it
        uint64_t startedFrame = 0;        // the frame in which it was started
    };

    // Takes a free slot (or a new one) and puts it last in the order.
    uint32_t Acquire();
    // Marks a slot ended and recycles it now, or after the current walk of the order.
    void Retire(uint32_t slot);
    // Destroys a slot's routine or call; its destructors may call back into the runner.
    void Destroy(uint32_t slot);
    // Stops a routine slot: destroys it, or defers that if its code is on the stack.
    void StopSlot(uint32_t slot);
    // Resumes a routine until its innermost part waits on something other than Resume.
    void Drive(uint32_t slot);
    // Counts one Tick toward a routine's wait, and drives it if the wait is over.
    void TickRoutine(uint32_t slot, double gameDelta, double realDelta);
    // Counts one Tick toward a delayed call, and makes it if it is due.
    void TickInvoke(uint32_t slot, double gameDelta, double realDelta);
    // Ends a walk of the order; the last one to end recycles the slots that died meanwhile.
    void EndWalk();
    // The routine innermost in a chain of nested routines.
    static Routine::Handle Innermost(Routine::Handle root);
    // True if `slot` is an active routine (or call, if `invoke`) of `owner` named `name`.
    bool Matches(const Slot& slot, bool invoke, const void* owner, std::string_view name) const;

    std::vector<Slot> slots_;      // every slot ever used, recycled through free_
    std::vector<uint32_t> order_;  // slots in start order; Free ones never appear
    std::vector<uint32_t> free_;   // slots ready for reuse
    int walks_ = 0;                // walks of order_ in progress: slots may not move
    bool deadSlots_ = false;       // some slots died during a walk
    bool ticking_ = false;         // inside Tick: a nested Tick is ignored
    bool clearing_ = false;        // inside Clear: new routines and calls are dropped
    uint64_t frame_ = 0;           // frames marked by BeginFrame
    bool framesMarked_ = false;    // BeginFrame is in use
};

}  // namespace engine

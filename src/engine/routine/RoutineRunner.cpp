// RoutineRunner: slots hold routines and delayed calls; order_ keeps them in start order.
// Every call into game code (a resume, a predicate, a callback, a destructor) may come back
// into the runner, so slots are named by index and looked up again after each such call, and
// while order_ is being walked no slot leaves it or is reused.
#include "engine/routine/RoutineRunner.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Absorbs the rounding of summed frame deltas: 15 x 0.02 must reach 0.3.
constexpr double kTimeEpsilon = 1e-6;
// Room reserved up front so a typical game never grows the tables while it plays.
constexpr size_t kInitialSlots = 64;

}  // namespace

RoutineRunner::RoutineRunner() {
    slots_.reserve(kInitialSlots);
    order_.reserve(kInitialSlots);
    free_.reserve(kInitialSlots);
}

RoutineRunner::~RoutineRunner() {
    Clear();
}

RoutineId RoutineRunner::Start(const void* owner, std::string_view name, Routine routine) {
    if (!routine || routine.Done() || clearing_) {
        return {};
    }
    Stop(owner, name);
    const uint32_t index = Acquire();
    Slot& slot = slots_[index];
    slot.owner = owner;
    slot.name.assign(name.data(), name.size());
    slot.routine = std::move(routine);
    slot.isInvoke = false;
    slot.state = State::Active;
    const RoutineId id{index, slot.generation};
    Drive(index);
    return id;
}

bool RoutineRunner::Stop(const void* owner, std::string_view name) {
    for (uint32_t index : order_) {
        if (Matches(slots_[index], false, owner, name)) {
            StopSlot(index);
            return true;
        }
    }
    return false;
}

bool RoutineRunner::Stop(RoutineId id) {
    if (!IsRunning(id)) {
        return false;
    }
    StopSlot(id.slot);
    return true;
}

int RoutineRunner::StopAll(const void* owner) {
    int stopped = 0;
    ++walks_;
    // By index and to the live size: a guard run here may start more routines for this owner.
    for (size_t k = 0; k < order_.size(); ++k) {
        const uint32_t index = order_[k];
        const Slot& slot = slots_[index];
        if (!slot.isInvoke && slot.state == State::Active && slot.owner == owner) {
            StopSlot(index);
            ++stopped;
        }
    }
    EndWalk();
    return stopped;
}

bool RoutineRunner::IsRunning(const void* owner, std::string_view name) const {
    for (uint32_t index : order_) {
        if (Matches(slots_[index], false, owner, name)) {
            return true;
        }
    }
    return false;
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    if (id.slot >= slots_.size()) {
        return false;
    }
    const Slot& slot = slots_[id.slot];
    return !slot.isInvoke && slot.state == State::Active && slot.generation == id.generation;
}

size_t RoutineRunner::RunningCount() const {
    size_t count = 0;
    for (uint32_t index : order_) {
        const Slot& slot = slots_[index];
        if (!slot.isInvoke && slot.state == State::Active) {
            ++count;
        }
    }
    return count;
}

void RoutineRunner::Invoke(const void* owner, std::string_view name, double seconds,
                           std::function<void()> fn, TimeKind kind) {
    if (!fn || clearing_) {
        return;
    }
    const uint32_t index = Acquire();
    Slot& slot = slots_[index];
    slot.owner = owner;
    slot.name.assign(name.data(), name.size());
    slot.fn = std::move(fn);
    slot.seconds = seconds > 0.0 ? seconds : 0.0;
    slot.elapsed = 0.0;
    slot.clock = kind;
    slot.isInvoke = true;
    slot.state = State::Active;
}

int RoutineRunner::CancelInvoke(const void* owner, std::string_view name) {
    int cancelled = 0;
    ++walks_;
    for (size_t k = 0; k < order_.size(); ++k) {
        const uint32_t index = order_[k];
        if (Matches(slots_[index], true, owner, name)) {
            Destroy(index);
            ++cancelled;
        }
    }
    EndWalk();
    return cancelled;
}

int RoutineRunner::CancelAllInvokes(const void* owner) {
    int cancelled = 0;
    ++walks_;
    for (size_t k = 0; k < order_.size(); ++k) {
        const uint32_t index = order_[k];
        const Slot& slot = slots_[index];
        if (slot.isInvoke && slot.state == State::Active && slot.owner == owner) {
            Destroy(index);
            ++cancelled;
        }
    }
    EndWalk();
    return cancelled;
}

bool RoutineRunner::IsInvoking(const void* owner, std::string_view name) const {
    for (uint32_t index : order_) {
        if (Matches(slots_[index], true, owner, name)) {
            return true;
        }
    }
    return false;
}

void RoutineRunner::Tick(double gameDelta, double realDelta) {
    if (ticking_) {
        return;
    }
    ticking_ = true;
    ++walks_;
    // Only what existed when the Tick began: whatever begins a wait or a call during it lives
    // in a slot appended later, so the Tick that started it never counts toward it.
    const size_t count = order_.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t index = order_[k];
        const Slot& slot = slots_[index];
        if (slot.state != State::Active || slot.running) {
            continue;
        }
        // Started in this frame before the Tick (from an Update): this frame's time was
        // already under way, so it counts from the next frame.
        if (framesMarked_ && slot.startedFrame == frame_) {
            continue;
        }
        if (slot.isInvoke) {
            TickInvoke(index, gameDelta, realDelta);
        } else {
            TickRoutine(index, gameDelta, realDelta);
        }
    }
    ticking_ = false;
    EndWalk();
}

void RoutineRunner::Clear() {
    clearing_ = true;
    ++walks_;
    for (size_t k = 0; k < order_.size(); ++k) {
        const uint32_t index = order_[k];
        const Slot& slot = slots_[index];
        if (slot.state == State::Active && slot.isInvoke) {
            Destroy(index);
        } else if (slot.state == State::Active) {
            StopSlot(index);
        }
    }
    EndWalk();
    clearing_ = false;
}

uint32_t RoutineRunner::Acquire() {
    uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // order_ and free_ never hold more than slots_, so this keeps them from growing later.
        order_.reserve(slots_.capacity());
        free_.reserve(slots_.capacity());
    }
    order_.push_back(index);
    slots_[index].startedFrame = frame_;
    return index;
}

void RoutineRunner::Retire(uint32_t index) {
    Slot& slot = slots_[index];
    slot.state = State::Dead;
    slot.running = false;
    slot.owner = nullptr;
    slot.name.clear();
    ++slot.generation;
    if (walks_ > 0) {
        deadSlots_ = true;
        return;
    }
    order_.erase(std::find(order_.begin(), order_.end(), index));
    slot.state = State::Free;
    free_.push_back(index);
}

void RoutineRunner::Destroy(uint32_t index) {
    Slot& slot = slots_[index];
    // Moved out first: the destructors below may start, stop or look up routines.
    Routine routine = std::move(slot.routine);
    std::function<void()> fn = std::move(slot.fn);
    slot.fn = nullptr;
    Retire(index);
}

void RoutineRunner::StopSlot(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.running) {
        slot.state = State::Stopping;
        return;
    }
    Destroy(index);
}

void RoutineRunner::Drive(uint32_t index) {
    slots_[index].running = true;
    bool finished = false;
    for (;;) {
        // Looked up on every step: the routine may have grown slots_ while it ran.
        const Routine::Handle root = slots_[index].routine.handle_;
        Routine::Handle leaf = Innermost(root);  // not const: libc++ 13 resume() is not
        if (leaf.done()) {
            if (leaf == root) {
                finished = true;
                break;
            }
            // The parent's awaiter owns the finished child and frees it as the parent resumes.
            Routine::promise_type& parent = leaf.promise().parent.promise();
            parent.child = {};
            parent.wait.kind = Routine::Wait::Kind::Resume;
            continue;
        }
        Routine::Wait& wait = leaf.promise().wait;
        if (wait.kind != Routine::Wait::Kind::Resume) {
            break;
        }
        leaf.resume();
        if (slots_[index].state == State::Stopping) {
            break;
        }
    }
    slots_[index].running = false;
    if (finished || slots_[index].state == State::Stopping) {
        Destroy(index);
    }
}

void RoutineRunner::TickRoutine(uint32_t index, double gameDelta, double realDelta) {
    Routine::Wait& wait = Innermost(slots_[index].routine.handle_).promise().wait;
    bool due = false;
    switch (wait.kind) {
        case Routine::Wait::Kind::Time:
            wait.elapsed += wait.clock == TimeKind::Game ? gameDelta : realDelta;
            if (wait.elapsed + kTimeEpsilon >= wait.seconds) {
                wait.overshoot = std::max(0.0, wait.elapsed - wait.seconds);
                due = true;
            }
            break;
        case Routine::Wait::Kind::Frames:
            due = --wait.frames <= 0;
            break;
        case Routine::Wait::Kind::Until:
            // The predicate lives in the routine's frame: keep the frame alive while it runs.
            slots_[index].running = true;
            due = (*wait.until)();
            slots_[index].running = false;
            if (slots_[index].state == State::Stopping) {
                Destroy(index);
                return;
            }
            break;
        case Routine::Wait::Kind::Resume:
            due = true;
            break;
        case Routine::Wait::Kind::Child:
            break;
    }
    if (due) {
        wait.kind = Routine::Wait::Kind::Resume;
        Drive(index);
    }
}

void RoutineRunner::TickInvoke(uint32_t index, double gameDelta, double realDelta) {
    Slot& slot = slots_[index];
    slot.elapsed += slot.clock == TimeKind::Game ? gameDelta : realDelta;
    if (slot.elapsed + kTimeEpsilon < slot.seconds) {
        return;
    }
    // Retired before the call, so the call may schedule, cancel or test its own name.
    std::function<void()> fn = std::move(slot.fn);
    slot.fn = nullptr;
    Retire(index);
    fn();
}

void RoutineRunner::EndWalk() {
    if (--walks_ > 0 || !deadSlots_) {
        return;
    }
    deadSlots_ = false;
    for (uint32_t index : order_) {
        if (slots_[index].state == State::Dead) {
            slots_[index].state = State::Free;
            free_.push_back(index);
        }
    }
    order_.erase(
        std::remove_if(order_.begin(), order_.end(),
                       [this](uint32_t index) { return slots_[index].state == State::Free; }),
        order_.end());
}

Routine::Handle RoutineRunner::Innermost(Routine::Handle root) {
    Routine::Handle handle = root;
    while (handle.promise().child) {
        handle = handle.promise().child;
    }
    return handle;
}

bool RoutineRunner::Matches(const Slot& slot, bool invoke, const void* owner,
                            std::string_view name) const {
    return slot.isInvoke == invoke && slot.state == State::Active && slot.owner == owner &&
           std::string_view(slot.name) == name;
}

}  // namespace engine

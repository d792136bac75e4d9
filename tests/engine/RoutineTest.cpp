// Pins RoutineRunner's timing, order and teardown rules (listed atop RoutineRunner.h).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/routine/Waits.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ itself; Clang is asked through __has_feature below. That check
// sits in a nested #if because a compiler without __has_feature could not parse the call.
#define QB_TEST_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_TEST_HAS_ASAN 1
#endif
#endif
#ifdef QB_TEST_HAS_ASAN
// The sanitizer runtime's allocation hooks; g++ ships no header for them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace engine {
namespace {

// Sets a flag when destroyed: stands in for cleanup that must run however a routine ends.
struct FlagOnExit {
    // Must outlive the routine, because the destructor writes through it without a null check.
    bool* flag;
    ~FlagOnExit() { *flag = true; }
};

// Supplies one runner, an owner and a log. The frame number goes up before each Tick, so a routine
// resumed by the first Tick reads 1.
class RoutineTest : public ::testing::Test {
  protected:
    // Ticks `n` frames of the given deltas, counting them in `frame`.
    void TickFrames(int n, double gameDelta = 0.02, double realDelta = 0.02) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            runner.Tick(gameDelta, realDelta);
        }
    }

    int frame = 0;
    int ownerTag = 0;
    // The runner gets only an address to tell owners apart, so any distinct variable will do.
    const void* owner = &ownerTag;
    std::vector<std::string> log;
    RoutineRunner runner;  // last: its routines' guards may still write to the members above
};

// The name is taken by value because a coroutine copies its parameters into its frame; a reference
// to a temporary string would dangle after the first wait.
Routine Logged(std::vector<std::string>* log, std::string name) {
    log->push_back(name + " start");
    co_await NextFrame();
    log->push_back(name + " resumed");
}

// Never ends by itself, so the flag can be set only when the runner destroys the suspended
// routine.
Routine Guarded(bool* exited) {
    FlagOnExit guard{exited};
    for (;;) {
        co_await NextFrame();
    }
}

enum class What { GameWait, RealWait, Frames, GameInvoke, RealInvoke };

// Reads amount as seconds or as a frame count, depending on what. The time waits return how far
// past the due time they ended; a frame wait returns nothing, so the overshoot keeps its starting
// value.
Routine Timed(What what, double amount, const int* frame, int* endedAt, double* overshoot) {
    if (what == What::GameWait) {
        *overshoot = co_await WaitForSeconds(amount);
    } else if (what == What::RealWait) {
        *overshoot = co_await WaitForRealSeconds(amount);
    } else {
        co_await WaitForFrames(static_cast<int>(amount));
    }
    *endedAt = *frame;
}

// The rows cover game time, real time and frame counts. With 0.1 s ticks, a 0.25 s wait ends on
// tick 3, at 0.3 s, with 0.05 s left over. Adding 0.02 fifteen times need not give exactly 0.3 in
// doubles, and the wait must still not slip to tick 16.
TEST_F(RoutineTest, WaitsAndInvokesEndOnThePinnedTick) {
    // Ticks are counted from 1, so 0 cannot be a real end.
    constexpr int kNever = 0;
    struct {
        const char* name;
        What what;
        double amount;
        double gameDelta;
        double realDelta;
        int endTick;  // 1-based Tick that ends it; kNever within 40
        double overshoot;
    } kCases[] = {
        {"0.3 s game wait by 0.02 ends on the 15th", What::GameWait, 0.3, 0.02, 0.02, 15, 0.0},
        {"1 s game wait by 0.1 ends on the 10th", What::GameWait, 1.0, 0.1, 0.1, 10, 0.0},
        {"0.25 s game wait by 0.1 ends at 0.3", What::GameWait, 0.25, 0.1, 0.1, 3, 0.05},
        {"zero wait ends on the next tick", What::GameWait, 0.0, 0.02, 0.02, 1, 0.02},
        {"game wait stands still at scale 0", What::GameWait, 0.1, 0.0, 0.02, kNever, 0.0},
        {"real wait ignores scale 0", What::RealWait, 0.1, 0.0, 0.02, 5, 0.0},
        {"real wait ignores slow game time", What::RealWait, 0.25, 0.001, 0.1, 3, 0.05},
        {"WaitForFrames(1) ends on the next tick", What::Frames, 1, 0.02, 0.02, 1, 0.0},
        {"WaitForFrames(3) ends on the third", What::Frames, 3, 0.02, 0.02, 3, 0.0},
        {"frame waits run at scale 0", What::Frames, 2, 0.0, 0.02, 2, 0.0},
        {"0.3 s game invoke by 0.02 on the 15th", What::GameInvoke, 0.3, 0.02, 0.02, 15, 0.0},
        {"game invoke stands still at scale 0", What::GameInvoke, 0.1, 0.0, 0.02, kNever, 0.0},
        {"0.5 s real invoke by 1/60 on the 30th", What::RealInvoke, 0.5, 0.0, 1.0 / 60, 30, 0.0},
        {"real invoke ignores scale 0", What::RealInvoke, 0.1, 0.0, 0.02, 5, 0.0},
        {"zero invoke runs on the next tick", What::GameInvoke, 0.0, 0.02, 0.02, 1, 0.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RoutineRunner local;
        int tick = 0;
        int endedAt = kNever;
        double overshoot = -1.0;
        if (c.what == What::GameInvoke || c.what == What::RealInvoke) {
            local.Invoke(
                owner, "call", c.amount, [&] { endedAt = tick; },
                c.what == What::GameInvoke ? TimeKind::Game : TimeKind::Real);
            // An invoke's callback is told no overshoot, so the expected 0 is filled in to let
            // those rows share the check below.
            overshoot = 0.0;
        } else {
            local.Start(owner, "wait", Timed(c.what, c.amount, &tick, &endedAt, &overshoot));
        }
        // Stops at the first end, or after 40 ticks for waits that must stand still.
        while (tick < 40 && endedAt == kNever) {
            ++tick;
            local.Tick(c.gameDelta, c.realDelta);
        }
        EXPECT_EQ(endedAt, c.endTick);
        if (c.endTick != kNever && c.what != What::Frames) {
            EXPECT_NEAR(overshoot, c.overshoot, 1e-9);
        }
    }
}

Routine Inner(std::vector<std::string>* log, const int* frame) {
    log->push_back("inner start");
    co_await WaitForSeconds(0.02);
    log->push_back("inner " + std::to_string(*frame));
}

// Starts another routine in the middle of a Tick, then begins a wait of its own in that same Tick.
Routine Outer(RoutineRunner* runner, const void* owner, std::vector<std::string>* log,
              const int* frame) {
    log->push_back("outer start");
    co_await NextFrame();
    runner->Start(owner, "inner", Inner(log, frame));
    log->push_back("outer started inner");
    co_await WaitForSeconds(0.04);
    log->push_back("outer " + std::to_string(*frame));
}

// Starting a routine runs it up to its first wait before Start returns, even inside a Tick. Waits
// begun in tick 1 count from tick 2, so with 0.02 s ticks the 0.02 s wait ends on tick 2 and the
// 0.04 s wait on tick 3.
TEST_F(RoutineTest, StartRunsAtOnceAndWaitsBegunInATickCountFromTheNext) {
    runner.Start(owner, "outer", Outer(&runner, owner, &log, &frame));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start"}));
    TickFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "outer started inner"}));
    TickFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "outer started inner",
                                             "inner 2", "outer 3"}));

    // From an invoke, too.
    log.clear();
    runner.Invoke(owner, "later", 0.0, [&] {
        runner.Start(owner, "fromInvoke", Logged(&log, "r"));
        log.push_back("invoke returned");
    });
    TickFrames(1);
    // The new routine has started but not resumed: its NextFrame belongs to the following tick.
    EXPECT_EQ(log, (std::vector<std::string>{"r start", "invoke returned"}));
    TickFrames(1);
    EXPECT_EQ(log.back(), "r resumed");
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// Like Guarded, but writes its exit to the log, so the moment of destruction can be compared with
// other events.
Routine GuardedLogged(std::vector<std::string>* log, std::string name) {
    struct LogOnExit {
        std::vector<std::string>* log;
        std::string name;
        ~LogOnExit() { log->push_back(name + " exit"); }
    } guard{log, name};
    log->push_back(name + " start");
    for (;;) {
        co_await NextFrame();
        log->push_back(name + " tick");
    }
}

// The old routine's cleanup must finish before the new one's first line runs, or both could hold
// the same resource for a moment. Names belong to an owner, so the same name under another owner
// is left alone.
TEST_F(RoutineTest, StartingARunningNameStopsTheOldOneFirst) {
    runner.Start(owner, "r", GuardedLogged(&log, "old"));
    runner.Start(owner, "r", GuardedLogged(&log, "new"));
    int other = 0;
    runner.Start(&other, "r", GuardedLogged(&log, "other owner"));
    EXPECT_EQ(runner.RunningCount(), 2u);
    TickFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"old start", "old exit", "new start",
                                             "other owner start", "new tick", "other owner tick"}));
    EXPECT_TRUE(runner.Stop(owner, "r"));
    // Nothing of that name is left, so a second stop reports false.
    EXPECT_FALSE(runner.Stop(owner, "r"));
    EXPECT_TRUE(runner.IsRunning(&other, "r"));
}

enum class SelfStop { ByName, ByStopAll, ByRestart, InPredicate };

// A running coroutine cannot be destroyed under its own feet, so a stop from within takes effect
// at its next suspension. The line after the stop is still logged, while the one after the last
// wait must never be.
Routine StopsItself(RoutineRunner* runner, const void* owner, SelfStop how, bool* exited,
                    std::vector<std::string>* log) {
    FlagOnExit guard{exited};
    co_await NextFrame();
    if (how == SelfStop::ByName) {
        runner->Stop(owner, "self");
    } else if (how == SelfStop::ByStopAll) {
        runner->StopAll(owner);
    } else if (how == SelfStop::ByRestart) {
        runner->Start(owner, "self", Logged(log, "replacement"));
    } else {
        // The predicate returns what Stop returns, which is true, yet the routine must not go on:
        // being stopped outweighs the condition being met.
        co_await WaitUntil([=] { return runner->Stop(owner, "self"); });
    }
    // Only a restart leaves the name running at this point, and it is the replacement that holds
    // it.
    log->push_back(runner->IsRunning(owner, "self") ? "after stop: running" : "after stop");
    co_await NextFrame();
    log->push_back("resumed after stop");
}

TEST_F(RoutineTest, StoppingItselfFinishesTheResumeThenDestroysIt) {
    const struct {
        const char* name;
        SelfStop how;
        std::vector<std::string> log;
    } kWays[] = {
        {"by name", SelfStop::ByName, {"after stop"}},
        {"by StopAll", SelfStop::ByStopAll, {"after stop"}},
        {"by restarting its name",
         SelfStop::ByRestart,
         {"replacement start", "after stop: running", "replacement resumed"}},
        {"inside its WaitUntil predicate", SelfStop::InPredicate, {}},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        log.clear();
        bool exited = false;
        runner.Start(owner, "self", StopsItself(&runner, owner, way.how, &exited, &log));
        TickFrames(4);
        EXPECT_TRUE(exited);
        EXPECT_EQ(log, way.log);
        EXPECT_EQ(runner.RunningCount(), 0u);
    }
}

// Stopping x frees its slot and c takes it over, yet c must run last: the order follows the time
// of starting, not the slot number.
TEST_F(RoutineTest, DueTogetherRunInStartOrderAcrossRoutinesAndInvokes) {
    runner.Start(owner, "x", Logged(&log, "x"));  // its slot is reused below
    runner.Start(owner, "a", Logged(&log, "a"));
    runner.Invoke(owner, "i", 0.0, [&] { log.push_back("i call"); });
    runner.Start(owner, "b", Logged(&log, "b"));
    runner.Stop(owner, "x");
    runner.Start(owner, "c", Logged(&log, "c"));
    // Drops the start lines, so only the order within the tick is compared.
    log.clear();
    TickFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a resumed", "i call", "b resumed", "c resumed"}));
}

// An invoke fired on tick 2 and scheduled again for 0.04 s fires on tick 4, as the tick it is
// scheduled in does not count.
TEST_F(RoutineTest, InvokesRescheduleFromTheNextTickAndCancelByName) {
    std::vector<int> firedAt;
    std::function<void()> call = [&] {
        firedAt.push_back(frame);
        // The call is no longer pending once it runs, which lets it schedule itself under the same
        // name.
        EXPECT_FALSE(runner.IsInvoking(owner, "n"));
        if (firedAt.size() == 1) {
            runner.Invoke(owner, "n", 0.04, call);
        }
    };
    runner.Invoke(owner, "n", 0.04, call);
    TickFrames(6);
    EXPECT_EQ(firedAt, (std::vector<int>{2, 4}));

    int calls = 0;
    // Unlike routines, invokes of the same name pile up rather than replace each other, so
    // cancelling the name removes three.
    for (int i = 0; i < 3; ++i) {
        runner.Invoke(owner, "x", 0.1, [&] { ++calls; });
    }
    runner.Invoke(owner, "y", 0.1, [&] { ++calls; });
    runner.Invoke(&calls, "x", 0.1, [&] { ++calls; });
    EXPECT_TRUE(runner.IsInvoking(owner, "x"));
    EXPECT_EQ(runner.CancelInvoke(owner, "x"), 3);
    EXPECT_FALSE(runner.IsInvoking(owner, "x"));
    // Only "y" is left for this owner, hence 1; the other owner's "x" stays and fires later.
    EXPECT_EQ(runner.CancelAllInvokes(owner), 1);
    TickFrames(10);
    EXPECT_EQ(calls, 1);  // only the other owner's
}

// The child gets its pointers as parameters, which are copied into its own coroutine frame.
Routine Parent(std::vector<std::string>* log, const int* frame, bool* childExited) {
    log->push_back("parent start");
    co_await [](std::vector<std::string>* log, const int* frame, bool* exited) -> Routine {
        FlagOnExit guard{exited};
        log->push_back("child start");
        co_await WaitForFrames(2);
        log->push_back("child end " + std::to_string(*frame));
    }(log, frame, childExited);
    log->push_back("parent after child " + std::to_string(*frame));
    co_await NextFrame();
    log->push_back("parent end");
}

// When the child ends on tick 2, the parent goes on in that same tick; awaiting a child costs no
// extra frame.
TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
    bool childExited = false;
    runner.Start(owner, "p", Parent(&log, &frame, &childExited));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    TickFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end 2",
                                             "parent after child 2", "parent end"}));
    EXPECT_TRUE(childExited);

    childExited = false;
    runner.Start(owner, "p", Parent(&log, &frame, &childExited));
    EXPECT_TRUE(runner.Stop(owner, "p"));
    // Stopping the parent also destroys the child it waits for, so the child's guard runs.
    EXPECT_TRUE(childExited);
}

TEST_F(RoutineTest, DestroyingASuspendedRoutineRunsItsGuards) {
    enum class How { StopByName, StopById, StopAll, Clear, DestroyRunner };
    const struct {
        const char* name;
        How how;
    } kWays[] = {{"Stop(name)", How::StopByName},
                 {"Stop(id)", How::StopById},
                 {"StopAll", How::StopAll},
                 {"Clear", How::Clear},
                 {"runner destroyed", How::DestroyRunner}};
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        bool exited = false;
        // Held by pointer so that one case can destroy the runner itself while the flag is still
        // there to check.
        auto local = std::make_unique<RoutineRunner>();
        const RoutineId id = local->Start(owner, "g", Guarded(&exited));
        // Takes the routine through one resume, so it is destroyed while suspended inside its
        // loop.
        local->Tick(0.02, 0.02);
        EXPECT_FALSE(exited);
        switch (way.how) {
            case How::StopByName:
                EXPECT_TRUE(local->Stop(owner, "g"));
                break;
            case How::StopById:
                EXPECT_TRUE(local->Stop(id));
                EXPECT_FALSE(local->Stop(id));
                break;
            case How::StopAll:
                EXPECT_EQ(local->StopAll(owner), 1);
                break;
            case How::Clear:
                local->Clear();
                break;
            case How::DestroyRunner:
                local.reset();
                break;
        }
        EXPECT_TRUE(exited);
    }
}

// Slots are reused, so an id must carry more than its slot number. Otherwise the old id would stop
// whichever routine holds the slot now.
TEST_F(RoutineTest, AStaleIdDoesNotStopTheSlotsNextRoutine) {
    bool firstExited = false;
    bool secondExited = false;
    const RoutineId first = runner.Start(owner, "a", Guarded(&firstExited));
    EXPECT_TRUE(runner.Stop(first));
    const RoutineId second = runner.Start(owner, "b", Guarded(&secondExited));
    EXPECT_EQ(first.slot, second.slot);
    EXPECT_FALSE(runner.Stop(first));
    EXPECT_TRUE(runner.IsRunning(second));
    EXPECT_FALSE(secondExited);
    // Ended here, not by the fixture's runner after this body: its guard writes to a local.
    EXPECT_TRUE(runner.Stop(second));
    EXPECT_TRUE(secondExited);
}

// The predicate counts its own calls and comes true on the third, so an extra or missing question
// would shift the end.
Routine CountsAsks(int* asks, bool* done) {
    co_await WaitUntil([asks] { return ++*asks == 3; });
    *done = true;
}

TEST_F(RoutineTest, WaitUntilIsAskedOncePerTickFromTheNext) {
    int asks = 0;
    bool done = false;
    runner.Start(owner, "u", CountsAsks(&asks, &done));
    EXPECT_EQ(asks, 0);
    TickFrames(2);
    EXPECT_EQ(asks, 2);
    EXPECT_FALSE(done);
    TickFrames(1);
    EXPECT_TRUE(done);
    TickFrames(1);
    // A wait that has ended is not asked again.
    EXPECT_EQ(asks, 3);
}

#ifdef QB_TEST_HAS_ASAN
// Atomic because the sanitizer may call the hook from any thread that allocates.
std::atomic<long> gAllocations{0};
void CountAllocation(const volatile void*, size_t) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreFree(const volatile void*) {}

// Passes through three kinds of wait in each round. It carries the lateness over: with 0.02 s
// ticks a 0.05 s wait ends at 0.06, so the next one asks for only 0.04.
Routine Pulse(int* beats) {
    double late = 0.0;
    for (;;) {
        late = co_await WaitForSeconds(0.05 - late);
        ++*beats;
        co_await NextFrame();
        co_await WaitUntil([beats] { return *beats > 0; });
    }
}

// Keeps one invoke pending by scheduling itself from its own call. The name is too long for a
// string's inline buffer, so building a new string for it each time would show up as an
// allocation. It is its own owner and is captured by address, so it must not move.
struct Rescheduler {
    RoutineRunner* runner;
    int calls = 0;
    void Call() {
        ++calls;
        runner->Invoke(this, "a name too long for small strings", 0.1, [this] { Call(); });
    }
};
#endif

TEST_F(RoutineTest, SteadyPlayDoesNotAllocate) {
#ifndef QB_TEST_HAS_ASAN
    GTEST_SKIP() << "counts allocations through the address sanitizer's hooks";
#else
    // Static, so repeated runs in one process install the hooks only once; a result of 0 means
    // that installing failed.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
    ASSERT_TRUE(installed);
    int beats = 0;
    Rescheduler rescheduler{&runner};
    runner.Start(owner, "pulse", Pulse(&beats));
    rescheduler.Call();
    // Warm-up frames let the runner's storage reach its working size before the count is taken.
    TickFrames(50);
    const long before = gAllocations.load();
    TickFrames(200);
    EXPECT_EQ(gAllocations.load(), before);
    // Shows that routines and invokes really ran, so an unchanged count cannot come from an idle
    // runner.
    EXPECT_GT(beats, 20);
    EXPECT_GT(rescheduler.calls, 20);
#endif
}

}  // namespace
}  // namespace engine

namespace {
// A wait started from an Update (after the frame began, before the routines' Tick) does not
// count the frame it started in, so a 0.3 s wait at 50 frames per second takes 15 frames.
TEST(RoutineFrameTest, WaitStartedInUpdateCountsFromTheNextFrame) {
    engine::RoutineRunner r;
    int owner = 0;
    // Frame 0 is a real frame, so -1 stands for not fired.
    int fired = -1;
    int frame = 0;
    for (frame = 0; frame < 40 && fired < 0; ++frame) {
        // Must precede the invoke, as it marks the frame the wait starts in. The Tick of frame 0
        // then does not count, and frames 1 to 15 supply the 15 * 0.02 = 0.3 s; counting frame 0
        // would fire on frame 14.
        r.BeginFrame();
        if (frame == 0)
            r.Invoke(&owner, "next", 0.3, [&] { fired = frame; });
        r.Tick(0.02, 0.02);
    }
    EXPECT_EQ(fired, 15);
}
}  // namespace

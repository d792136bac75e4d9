/*
 * Checks the tween manager mostly by stepping it by hand: a case starts tweens, calls Tick with
 * chosen steps and compares the written values with ones worked out on paper. Two tables of small
 * functions hold the rules for tweens in general and for fades, and each entry runs in a new Rig,
 * so no state passes between them. The tests after them cover long runs, rotation, stale handles,
 * pool growth, clearing and the manager inside a running engine. The last one counts heap
 * allocations during Tick and needs AddressSanitizer for it.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// A fresh world per case: its own pool, two objects, and a float the value tweens write.
struct Rig {
    // Declared first because the objects below are created from it. Members are destroyed in
    // reverse order, so the tweens go before the objects they point at.
    Engine engine;
    // Separate from the engine's own manager, so nothing here moves until a test calls Tick.
    TweenManager tweens{16};
    GameObject& a = engine.CreateObject("a");
    GameObject& b = engine.CreateObject("b");
    // Below the range of the value tweens in these tests, so a value that was never written stands
    // out.
    float value = -1.0f;
    int writes = 0;
    int completes = 0;

    // Starts a value tween owned by `a` that stores and counts each write. The callback holds
    // `this`, so a Rig must stay where it is while its tweens live.
    TweenHandle Float(float from, float to, float duration) {
        return tweens.Value(&a, from, to, duration, [this](float v) {
            value = v;
            ++writes;
        });
    }
    std::function<void()> CountComplete() {
        return [this] { ++completes; };
    }
    // Game time and real time advance alike. Cases about the time scale call tweens.Tick directly,
    // with the game step first and the real step second.
    void Tick(float dt) { tweens.Tick(dt, dt); }
};

struct RuleCase {
    const char* name;
    // A plain function pointer, so the lambdas in the tables cannot capture anything and reach
    // their world through `r` alone.
    void (*run)(Rig& r);
};

const RuleCase kRules[] = {
    {"game time stands still at time scale 0",
     [](Rig& r) {
         const TweenId id = r.Float(0.0f, 10.0f, 1.0f).id();
         // The first Tick writes the start value even though no game time passes, which moves
         // `value` from -1 to 0. The next two bring no progress and must not write again.
         r.tweens.Tick(0.0f, 0.5f);
         EXPECT_FLOAT_EQ(r.value, 0.0f);
         const int writes = r.writes;
         r.tweens.Tick(0.0f, 0.5f);
         r.tweens.Tick(0.0f, 0.5f);
         EXPECT_FLOAT_EQ(r.value, 0.0f);
         EXPECT_EQ(r.writes, writes);
         EXPECT_TRUE(r.tweens.IsRunning(id));
         r.tweens.Tick(0.5f, 0.5f);
         EXPECT_FLOAT_EQ(r.value, 5.0f);
     }},
    {"real-time tweens keep going at time scale 0",
     [](Rig& r) {
         r.Float(0.0f, 10.0f, 1.0f).SetUseRealTime(true).SetOnComplete(r.CountComplete());
         r.tweens.Tick(0.0f, 0.25f);
         r.tweens.Tick(0.0f, 0.25f);
         EXPECT_FLOAT_EQ(r.value, 5.0f);
         r.tweens.Tick(0.0f, 0.5f);
         EXPECT_EQ(r.value, 10.0f);
         EXPECT_EQ(r.completes, 1);
     }},
    {"the delay runs once and the start is read when it ends",
     [](Rig& r) {
         Transform& t = r.a.transform();
         t.SetLocalPosition({3.0f, 0.0f, 0.0f});
         // The start is read as 1 when the delay ends, not as 3 when the tween was made. Halfway
         // is then 1 + (11 - 1) / 2 = 6, and the second play goes back to 1.
         const TweenId id = r.tweens.MoveLocalX(t, 11.0f, 1.0f).SetDelay(0.5f).SetLoops(2).id();
         r.Tick(0.25f);
         EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);
         t.SetLocalPosition({1.0f, 0.0f, 0.0f});
         r.Tick(0.25f);
         EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
         r.Tick(0.5f);
         EXPECT_FLOAT_EQ(t.localPosition().x, 6.0f);
         r.Tick(0.5f);  // the second play starts at once: no second delay
         EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
         r.Tick(0.5f);
         EXPECT_FLOAT_EQ(t.localPosition().x, 6.0f);
         r.Tick(0.5f);
         EXPECT_EQ(t.localPosition().x, 11.0f);
         EXPECT_FALSE(r.tweens.IsRunning(id));
     }},
    {"six plays of 0.3 s last 1.8 s",
     [](Rig& r) {
         const TweenId id =
             r.Float(0.0f, 1.0f, 0.3f).SetLoops(6).SetOnComplete(r.CountComplete()).id();
         // 179 steps make 1.79 s, just short of the end at 1.8 s.
         for (int i = 0; i < 179; ++i)
             r.Tick(0.01f);
         EXPECT_TRUE(r.tweens.IsRunning(id));
         EXPECT_EQ(r.completes, 0);
         r.Tick(0.01f);
         // A second step, because 180 float steps of 0.01 can add up to slightly less than 1.8.
         r.Tick(0.01f);
         EXPECT_FALSE(r.tweens.IsRunning(id));
         EXPECT_EQ(r.completes, 1);
         EXPECT_EQ(r.value, 1.0f);
     }},
    {"played twice is two plays; Restart jumps back and time left over carries",
     [](Rig& r) {
         r.Float(0.0f, 1.0f, 1.0f).SetLoops(2, LoopType::Restart).SetOnComplete(r.CountComplete());
         r.Tick(0.5f);
         EXPECT_FLOAT_EQ(r.value, 0.5f);
         // 0.5 + 0.75 = 1.25 s: the first play is over and 0.25 s carry into the second.
         r.Tick(0.75f);
         EXPECT_FLOAT_EQ(r.value, 0.25f);
         EXPECT_EQ(r.completes, 0);
         r.Tick(0.75f);
         EXPECT_EQ(r.value, 1.0f);
         EXPECT_EQ(r.completes, 1);
     }},
    {"time left over crosses several plays in one step",
     [](Rig& r) {
         r.Float(0.0f, 1.0f, 0.3f).SetLoops(10).SetOnComplete(r.CountComplete());
         // 0.7 s is two plays of 0.3 and 0.1 left, a third of the way into the next play.
         r.Tick(0.7f);
         EXPECT_NEAR(r.value, 1.0f / 3.0f, 1e-4f);
         // Four steps make 2.8 s: nine plays take 2.7, and 0.1 is left again. The fifth step
         // reaches 3.5 s, past the tenth play's end at 3.0.
         for (int i = 0; i < 3; ++i)
             r.Tick(0.7f);
         EXPECT_NEAR(r.value, 1.0f / 3.0f, 1e-4f);
         EXPECT_EQ(r.completes, 0);
         r.Tick(0.7f);
         EXPECT_EQ(r.value, 1.0f);
         EXPECT_EQ(r.completes, 1);
     }},
    {"PingPong reverses at every play, one play being one leg",
     [](Rig& r) {
         // The steps end at 0.25, 1.25, 2.25 and 3.25 s. The second leg runs down, so 1.25 gives
         // 0.75; the third runs up again, and an odd number of legs finishes on the end value.
         r.Float(0.0f, 1.0f, 1.0f).SetLoops(3, LoopType::PingPong).SetOnComplete(r.CountComplete());
         r.Tick(0.25f);
         EXPECT_FLOAT_EQ(r.value, 0.25f);
         r.Tick(1.0f);
         EXPECT_FLOAT_EQ(r.value, 0.75f);
         r.Tick(1.0f);
         EXPECT_FLOAT_EQ(r.value, 0.25f);
         r.Tick(1.0f);
         EXPECT_EQ(r.value, 1.0f);
         EXPECT_EQ(r.completes, 1);
     }},
    {"PingPong played twice ends where it began",
     [](Rig& r) {
         // At 1.25 s the way back is a quarter done: 5 - 3 * 0.25 = 4.25. An even number of legs
         // finishes on the start value, so the exact last write is 2 here and not 5.
         r.Float(2.0f, 5.0f, 1.0f).SetLoops(2, LoopType::PingPong);
         r.Tick(0.5f);
         EXPECT_FLOAT_EQ(r.value, 3.5f);
         r.Tick(0.75f);
         EXPECT_FLOAT_EQ(r.value, 4.25f);
         r.Tick(1.0f);
         EXPECT_EQ(r.value, 2.0f);
         EXPECT_EQ(r.tweens.ActiveCount(), 0u);
     }},
    {"loops -1 or 0 play forever",
     [](Rig& r) {
         const TweenId restart =
             r.Float(0.0f, 1.0f, 0.3f).SetLoops(-1).SetOnComplete(r.CountComplete()).id();
         // An empty setter is allowed: the tween runs without writing anywhere.
         const TweenId pingPong = r.tweens.Value(&r.b, 0.0f, 1.0f, 0.3f, {})
                                      .SetLoops(0, LoopType::PingPong)
                                      .SetOnComplete(r.CountComplete())
                                      .id();
         // A step of 0.37 s is longer than a play of 0.3 s, so each Tick crosses at least one
         // play's end, where a wrongly counted loop would complete.
         for (int i = 0; i < 1000; ++i)
             r.Tick(0.37f);
         EXPECT_TRUE(r.tweens.IsRunning(restart));
         EXPECT_TRUE(r.tweens.IsRunning(pingPong));
         EXPECT_EQ(r.completes, 0);
     }},
    {"the last play writes the exact end value, then onComplete runs once",
     [](Rig& r) {
         float atComplete = 0.0f;
         // OutBack overshoots its target on the way. Comparing with exactly 0.7 shows that the end
         // value itself is written last, and reading it inside the callback shows that this comes
         // before onComplete.
         const TweenId id = r.Float(0.0f, 0.7f, 0.3f)
                                .SetEase(Ease::OutBack)
                                .SetOnComplete([&r, &atComplete] {
                                    atComplete = r.value;
                                    ++r.completes;
                                })
                                .id();
         for (int i = 0; i < 5; ++i)
             r.Tick(0.1f);
         EXPECT_EQ(atComplete, 0.7f);
         EXPECT_EQ(r.completes, 1);
         const int writes = r.writes;
         r.Tick(0.1f);
         EXPECT_EQ(r.completes, 1);
         EXPECT_EQ(r.writes, writes);
         EXPECT_FALSE(r.tweens.IsRunning(id));
     }},
    {"a tween started during Tick first moves on the next Tick",
     [](Rig& r) {
         TweenId late;
         float lateValue = -1.0f;
         int lateWrites = 0;
         // The callback starts a second tween in the middle of a Tick. It counts as running at
         // once, but its setter stays silent until the next Tick, which then moves it by 0.25 and
         // not by 0.75.
         r.Float(0.0f, 1.0f, 0.5f).SetOnComplete([&] {
             late = r.tweens
                        .Value(&r.b, 0.0f, 1.0f, 1.0f,
                               [&](float v) {
                                   lateValue = v;
                                   ++lateWrites;
                               })
                        .id();
         });
         r.Tick(0.5f);
         EXPECT_TRUE(r.tweens.IsRunning(late));
         EXPECT_EQ(lateWrites, 0);
         r.Tick(0.25f);
         EXPECT_FLOAT_EQ(lateValue, 0.25f);
     }},
    {"cancelling during Tick is immediate; the slot is freed after the Tick",
     [](Rig& r) {
         // Declared ahead of the tweens because the callback below captures them by reference. It
         // reads them only during Tick, when all the ids it needs have been filled in.
         TweenId self;
         TweenId victim;
         TweenId late;
         int selfWrites = 0;
         int selfUpdates = 0;
         int victimWrites = 0;
         // The setter runs first in the tween's step. Once it cancels its own tween, neither
         // onUpdate nor onComplete may follow, although this step reaches the end. The second
         // Cancel of `self` returns false, because a cancelled tween no longer counts as running.
         self = r.tweens
                    .Value(&r.a, 0.0f, 1.0f, 0.5f,
                           [&](float) {
                               ++selfWrites;
                               EXPECT_TRUE(r.tweens.Cancel(victim));
                               EXPECT_TRUE(r.tweens.Cancel(self));
                               EXPECT_FALSE(r.tweens.Cancel(self));
                               late = r.tweens.Value(&r.a, 0.0f, 1.0f, 1.0f, {}).id();
                           })
                    .SetOnUpdate([&](float) { ++selfUpdates; })
                    .SetOnComplete(r.CountComplete())
                    .id();
         victim = r.tweens.Value(&r.a, 0.0f, 1.0f, 1.0f, [&](float) { ++victimWrites; }).id();
         ASSERT_LT(self.slot, victim.slot);  // the victim's turn comes after the cancel
         r.Tick(1.0f);                       // the step that would have completed `self`
         EXPECT_EQ(selfWrites, 1);
         EXPECT_EQ(selfUpdates, 0);
         EXPECT_EQ(r.completes, 0);
         EXPECT_EQ(victimWrites, 0);
         // Both cancelled slots stay taken until the Tick is over, so the tween started inside the
         // callback had to get a third one.
         EXPECT_NE(late.slot, self.slot);
         EXPECT_NE(late.slot, victim.slot);
         EXPECT_FALSE(r.tweens.IsRunning(self));
         EXPECT_FALSE(r.tweens.IsRunning(victim));
         EXPECT_TRUE(r.tweens.IsRunning(late));
         EXPECT_EQ(r.tweens.ActiveCount(), 1u);
     }},
    {"a transform tween replaces the one on the same transform and channel",
     [](Rig& r) {
         Transform& t = r.a.transform();
         Transform& other = r.b.transform();
         TweenManager& m = r.tweens;
         // Eight tweens that live side by side. MoveLocal, MoveLocalX and MoveLocalY have a
         // channel each, the other transform has its own channels, and value tweens replace
         // nothing even with the same owner.
         const TweenId scale = m.Scale(t, glm::vec3(2.0f), 1.0f).id();
         const TweenId otherScale = m.Scale(other, glm::vec3(2.0f), 1.0f).id();
         const TweenId move = m.MoveLocal(t, glm::vec3(1.0f), 1.0f).id();
         const TweenId moveX = m.MoveLocalX(t, 1.0f, 1.0f).id();
         const TweenId moveY = m.MoveLocalY(t, 1.0f, 1.0f).id();
         const TweenId rotate = m.RotateLocal(t, {0.0f, 0.0f, 90.0f}, 1.0f).id();
         const TweenId value1 = m.Value(&r.a, 0.0f, 1.0f, 1.0f, {}).id();
         const TweenId value2 = m.Value(&r.a, 0.0f, 1.0f, 1.0f, {}).id();
         EXPECT_EQ(m.ActiveCount(), 8u);

         // The old scale ends as soon as the new one is made, not when the new one's delay of 5 s
         // is over.
         const TweenId scale2 = m.Scale(t, glm::vec3(3.0f), 1.0f).SetDelay(5.0f).id();
         EXPECT_FALSE(m.IsRunning(scale));
         EXPECT_TRUE(m.IsRunning(scale2));
         EXPECT_TRUE(m.IsRunning(otherScale));
         EXPECT_TRUE(m.IsRunning(move));
         EXPECT_TRUE(m.IsRunning(moveX));
         EXPECT_TRUE(m.IsRunning(rotate));

         // RotateLocalZ shares its channel with RotateLocal, unlike the moves, where one axis and
         // the whole vector are kept apart.
         m.RotateLocalZ(t, 45.0f, 1.0f);
         EXPECT_FALSE(m.IsRunning(rotate));
         m.MoveLocalX(t, 2.0f, 1.0f);
         EXPECT_FALSE(m.IsRunning(moveX));
         EXPECT_TRUE(m.IsRunning(moveY));
         EXPECT_TRUE(m.IsRunning(move));
         EXPECT_TRUE(m.IsRunning(value1));
         EXPECT_TRUE(m.IsRunning(value2));
         // Three tweens were added and each pushed out exactly one, so the count is still eight.
         EXPECT_EQ(m.ActiveCount(), 8u);
     }},
    {"CancelAll cancels every tween of that owner and completes none",
     [](Rig& r) {
         TweenManager& m = r.tweens;
         m.Scale(r.a.transform(), glm::vec3(2.0f), 1.0f).SetOnComplete(r.CountComplete());
         m.MoveLocal(r.a.transform(), glm::vec3(2.0f), 1.0f).SetOnComplete(r.CountComplete());
         r.Float(0.0f, 1.0f, 1.0f).SetOnComplete(r.CountComplete());
         m.Value(&r.b, 0.0f, 1.0f, 1.0f, {}).SetOnComplete(r.CountComplete());
         // Two transform tweens and one value tween belong to `a`. The tween of `b` stays and is
         // the only one to complete in the Tick below.
         EXPECT_EQ(m.CancelAll(&r.a), 3);
         EXPECT_EQ(m.ActiveCount(), 1u);
         r.Tick(2.0f);
         EXPECT_EQ(r.completes, 1);
         EXPECT_EQ(r.writes, 0);
         // The cancel came before the first Tick, so the object still has its scale of 1.
         // Cancelling does not jump to the end value.
         EXPECT_EQ(r.a.transform().localScale(), glm::vec3(1.0f));
         EXPECT_EQ(m.CancelAll(&r.a), 0);
         EXPECT_EQ(m.CancelAll(nullptr), 0);
     }},
    {"a stale id cancels nothing, even after its slot was reused",
     [](Rig& r) {
         const TweenId old = r.Float(0.0f, 1.0f, 0.1f).id();
         r.Tick(0.2f);
         const TweenId fresh = r.Float(0.0f, 1.0f, 1.0f).id();
         // The test proves something only if the slot really was reused. The generation then tells
         // the two tweens apart, so the old id must not reach the new one.
         ASSERT_EQ(fresh.slot, old.slot);
         EXPECT_NE(fresh.generation, old.generation);
         EXPECT_FALSE(r.tweens.Cancel(old));
         EXPECT_FALSE(r.tweens.IsRunning(old));
         EXPECT_TRUE(r.tweens.IsRunning(fresh));
         // A default id names no tween, so both calls have to return false.
         EXPECT_FALSE(r.tweens.Cancel(TweenId{}));
         EXPECT_FALSE(r.tweens.IsRunning(TweenId{}));
         EXPECT_TRUE(r.tweens.Cancel(fresh));
         EXPECT_FALSE(r.tweens.Cancel(fresh));
         const TweenId third = r.Float(0.0f, 1.0f, 1.0f).id();
         EXPECT_FALSE(r.tweens.Cancel(fresh));
         EXPECT_TRUE(r.tweens.IsRunning(third));
     }},
    {"zero duration completes on the first Tick with the end value",
     [](Rig& r) {
         // With no duration there is nothing to interpolate. Even a step of zero must finish the
         // tween and write its exact end.
         r.Float(3.0f, 7.0f, 0.0f).SetOnComplete(r.CountComplete());
         r.tweens.MoveLocal(r.b.transform(), {1.0f, 2.0f, 3.0f}, 0.0f);
         r.tweens.Tick(0.0f, 0.0f);
         EXPECT_EQ(r.value, 7.0f);
         EXPECT_EQ(r.completes, 1);
         EXPECT_EQ(r.b.transform().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
         EXPECT_EQ(r.tweens.ActiveCount(), 0u);
     }},
};

TEST(TweenTest, Rules) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.run(rig);
    }
}

// Fades: a canvas group's alpha is a channel of its own.
const RuleCase kFades[] = {
    {"a fade starts from the group's alpha when its delay ends and lands on the target",
     [](Rig& r) {
         CanvasGroup& g = r.a.AddComponent<CanvasGroup>();
         // Changed to 0.6 while the delay runs, so that is where the fade starts. Halfway to 1 is
         // 0.8; a start of 0.2 would have given 0.6.
         g.alpha = 0.2f;
         const TweenId id = r.tweens.Fade(g, 1.0f, 1.0f).SetDelay(0.5f).id();
         r.Tick(0.25f);
         g.alpha = 0.6f;
         r.Tick(0.25f);
         EXPECT_FLOAT_EQ(g.alpha, 0.6f);
         r.Tick(0.5f);
         EXPECT_FLOAT_EQ(g.alpha, 0.8f);
         r.Tick(0.5f);
         EXPECT_EQ(g.alpha, 1.0f);
         EXPECT_FALSE(r.tweens.IsRunning(id));
     }},
    {"SetFrom forces the start, and onUpdate gets the alpha",
     [](Rig& r) {
         CanvasGroup& g = r.a.AddComponent<CanvasGroup>();
         float seen = -1.0f;
         // A quarter of the 2 s leads from 0.8 to 0.6, whatever alpha the group had before.
         r.tweens.Fade(g, 0.0f, 2.0f).SetFrom(0.8f).SetOnUpdate([&seen](float v) { seen = v; });
         r.Tick(0.5f);
         EXPECT_FLOAT_EQ(g.alpha, 0.6f);
         EXPECT_FLOAT_EQ(seen, 0.6f);
     }},
    {"a new fade replaces the group's last one, even while it waits in its delay",
     [](Rig& r) {
         CanvasGroup& g = r.a.AddComponent<CanvasGroup>();
         g.alpha = 1.0f;
         const TweenId out = r.tweens.Fade(g, 0.0f, 1.0f).SetOnComplete(r.CountComplete()).id();
         r.Tick(0.5f);
         EXPECT_FLOAT_EQ(g.alpha, 0.5f);
         const TweenId in = r.tweens.Fade(g, 1.0f, 0.5f).SetDelay(1.0f).id();
         EXPECT_FALSE(r.tweens.IsRunning(out));
         // This step only uses up the new fade's delay. Had the old fade still been running, it
         // would have reached 0 by now.
         r.Tick(1.0f);
         EXPECT_FLOAT_EQ(g.alpha, 0.5f) << "the old fade writes no more";
         r.Tick(0.25f);
         EXPECT_FLOAT_EQ(g.alpha, 0.75f);
         r.Tick(0.25f);
         EXPECT_EQ(g.alpha, 1.0f);
         EXPECT_FALSE(r.tweens.IsRunning(in));
         EXPECT_EQ(r.completes, 0) << "a replaced fade never completes";
     }},
    {"replacing a fade leaves the object's other tweens running",
     [](Rig& r) {
         CanvasGroup& g = r.a.AddComponent<CanvasGroup>();
         Transform& t = r.a.transform();
         const TweenId scale = r.tweens.Scale(t, glm::vec3(3.0f), 1.0f).id();
         const TweenId value = r.Float(0.0f, 10.0f, 1.0f).id();
         r.tweens.Fade(g, 0.0f, 1.0f);
         r.Tick(0.5f);
         // The second fade starts from the 0.5 the first one had reached, so half of it ends at
         // 0.75. The scale and value tweens keep their own time and finish in the same step.
         r.tweens.Fade(g, 1.0f, 1.0f);
         EXPECT_TRUE(r.tweens.IsRunning(scale));
         EXPECT_TRUE(r.tweens.IsRunning(value));
         r.Tick(0.5f);
         EXPECT_EQ(t.localScale(), glm::vec3(3.0f));
         EXPECT_EQ(r.value, 10.0f);
         EXPECT_FLOAT_EQ(g.alpha, 0.75f);
     }},
    {"value tweens that write the alpha do not replace a fade, nor a fade them",
     [](Rig& r) {
         CanvasGroup& g = r.a.AddComponent<CanvasGroup>();
         const TweenId fade = r.tweens.Fade(g, 0.0f, 1.0f).id();
         const TweenId value = r.Float(0.0f, 1.0f, 1.0f).id();
         // A fade's channel belongs to one group, so this one on `b` leaves the fade on `a` alone.
         r.tweens.Fade(r.b.AddComponent<CanvasGroup>(), 0.0f, 1.0f);
         EXPECT_TRUE(r.tweens.IsRunning(fade)) << "another group's fade is another channel";
         EXPECT_TRUE(r.tweens.IsRunning(value));
     }},
    {"a fade belongs to the group's object",
     [](Rig& r) {
         CanvasGroup& g = r.a.AddComponent<CanvasGroup>();
         // Fade is given only the group; the owner that CancelAll looks for is the object the
         // group sits on.
         const TweenId fade = r.tweens.Fade(g, 0.0f, 1.0f).id();
         EXPECT_EQ(r.tweens.CancelAll(&r.b), 0);
         EXPECT_TRUE(r.tweens.IsRunning(fade));
         EXPECT_EQ(r.tweens.CancelAll(&r.a), 1);
         EXPECT_FALSE(r.tweens.IsRunning(fade));
     }},
    {"a fade of real time goes on at time scale 0, one of game time waits",
     [](Rig& r) {
         CanvasGroup& real = r.a.AddComponent<CanvasGroup>();
         CanvasGroup& game = r.b.AddComponent<CanvasGroup>();
         r.tweens.Fade(real, 0.0f, 1.0f).SetUseRealTime(true);
         r.tweens.Fade(game, 0.0f, 1.0f);
         // The game step is zero and the real step is not, so only the fade with SetUseRealTime
         // moves.
         r.tweens.Tick(0.0f, 0.25f);
         r.tweens.Tick(0.0f, 0.25f);
         EXPECT_FLOAT_EQ(real.alpha, 0.5f);
         EXPECT_FLOAT_EQ(game.alpha, 1.0f);
     }},
};

TEST(TweenTest, Fades) {
    for (const RuleCase& c : kFades) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.run(rig);
    }
}

// Brings an angle read as 0 to 360 into the range from -180 to 180, so 350 becomes -10 while 180
// stays 180. Expected values can then be written with their sign.
float SignedZ(const Transform& t) {
    const float z = t.localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

TEST(TweenTest, PingPongForeverTracesATriangle) {
    Rig r;
    r.Float(0.0f, 1.0f, 0.5f).SetLoops(-1, LoopType::PingPong).SetOnComplete(r.CountComplete());
    for (int i = 1; i <= 2000; ++i) {
        // 0.125 is exact in binary, so the sum of the steps has no rounding error and the tight
        // tolerance can hold for all 2000 ticks.
        r.Tick(0.125f);
        // For i = 5 the time is 0.625 s and the phase 1.25, which is on the way down: 2 - 1.25 =
        // 0.75.
        const double phase = std::fmod(i * 0.125, 1.0) / 0.5;  // 0..2 over one cycle
        const double expected = phase <= 1.0 ? phase : 2.0 - phase;
        ASSERT_NEAR(r.value, expected, 1e-5) << "tick " << i;
    }
    EXPECT_EQ(r.completes, 0);
    EXPECT_EQ(r.tweens.ActiveCount(), 1u);
}

TEST(TweenTest, LoopsKeepTheirPhaseOverLongRuns) {
    Rig r;
    r.Float(0.0f, 1.0f, 0.3f).SetLoops(-1);
    const float dt = 1.0f / 60.0f;
    // A double that adds the same float step as the tween gets, so it serves as a precise
    // reference over about 1667 s.
    double clock = 0.0;
    for (int i = 0; i < 100000; ++i) {
        r.Tick(dt);
        clock += dt;
    }
    // The period is 0.3f widened and not the double 0.3: the tiny difference between them would
    // add up over more than 5,500 plays.
    const double expected = std::fmod(clock, static_cast<double>(0.3f)) / 0.3f;
    EXPECT_NEAR(r.value, expected, 1e-3);
}

TEST(TweenTest, TransformTweensLandExactlyAndReadTheirStartWhenTheyRun) {
    Rig r;
    Transform& t = r.a.transform();
    t.SetLocalScale(glm::vec3(2.0f));
    r.tweens.Scale(t, {1.0f, 3.0f, 5.0f}, 1.0f);
    t.SetLocalScale(glm::vec3(1.0f));  // before the first Tick: this is the start
    r.Tick(0.5f);
    // From 1 to 3, halfway is 2. A start read when the tween was made would have been 2 and given
    // 2.5.
    EXPECT_FLOAT_EQ(t.localScale().y, 2.0f);
    r.Tick(0.5f);
    EXPECT_EQ(t.localScale(), glm::vec3(1.0f, 3.0f, 5.0f));

    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    r.tweens.MoveLocal(t, {4.0f, 4.0f, 4.0f}, 1.0f).SetFrom(glm::vec3(2.0f));
    r.tweens.MoveLocalZ(t, -1.0f, 1.0f).SetFrom(1.0f);
    r.Tick(0.5f);
    // The whole-vector tween and the Z tween are separate channels: both write.
    EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);
    r.Tick(0.5f);
    EXPECT_EQ(t.localPosition().x, 4.0f);
    EXPECT_EQ(r.tweens.ActiveCount(), 0u);
}

TEST(TweenTest, OnUpdateGetsTheValueOrTheProgress) {
    Rig r;
    float seenValue = 0.0f;
    float seenProgress = 0.0f;
    // For a value tween onUpdate gets the value itself, 15 at half time. For the move below it
    // gets the eased progress instead: InQuad turns 0.5 into 0.25, which puts x at 25.
    r.tweens.Value(&r.a, 10.0f, 20.0f, 1.0f, {}).SetOnUpdate([&](float v) { seenValue = v; });
    r.tweens.MoveLocalX(r.a.transform(), 100.0f, 1.0f)
        .SetEase(Ease::InQuad)
        .SetOnUpdate([&](float p) { seenProgress = p; });
    r.Tick(0.5f);
    EXPECT_FLOAT_EQ(seenValue, 15.0f);
    EXPECT_FLOAT_EQ(seenProgress, 0.25f);
    EXPECT_FLOAT_EQ(r.a.transform().localPosition().x, 25.0f);
}

TEST(TweenTest, ShakeReturnsToWhereItBegan) {
    Rig r;
    Transform& t = r.a.transform();
    t.SetLocalPosition({5.0f, 0.0f, 0.0f});
    // With Shake the target sets how far the swing goes, not where it ends. The tween finishes on
    // its start of 5, an exception to the rule that the end value is written last.
    r.tweens.MoveLocalX(t, 6.0f, 0.5f).SetEase(Ease::Shake);
    float furthest = 0.0f;
    // 49 steps stop just before the end at 0.5 s, so the furthest swing is measured while the
    // tween still runs. The two steps after the loop cover a float sum that falls slightly short.
    for (int i = 0; i < 49; ++i) {
        r.Tick(0.01f);
        furthest = std::fmax(furthest, std::fabs(t.localPosition().x - 5.0f));
    }
    EXPECT_GT(furthest, 0.9f);
    r.Tick(0.01f);
    r.Tick(0.01f);
    EXPECT_EQ(t.localPosition().x, 5.0f);
    EXPECT_EQ(r.tweens.ActiveCount(), 0u);
}

TEST(TweenTest, RotationGoesTheWayTheNumbersSay) {
    Rig r;
    Transform& t = r.a.transform();
    // A small negative angle can read back as 359.99. The tween must still take the short way down
    // to -10, with its middle at (-0.01 - 10) / 2 = -5.005.
    t.SetLocalEulerAngles({0.0f, 0.0f, -0.01f});
    r.tweens.RotateLocalZ(t, -10.0f, 1.0f);
    r.Tick(0.5f);
    EXPECT_NEAR(SignedZ(t), -5.005f, 1e-3f);
    r.Tick(0.5f);
    EXPECT_NEAR(SignedZ(t), -10.0f, 1e-3f);

    // 350 reads as -10, so the way to 10 passes through 0.
    t.SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
    r.tweens.RotateLocal(t, {0.0f, 0.0f, 10.0f}, 1.0f);
    // A quarter of the 20 degrees from -10 to 10 gives -5. Starting from 350 as a plain number
    // would turn the object the long way round.
    r.Tick(0.25f);
    EXPECT_NEAR(SignedZ(t), -5.0f, 1e-3f);
    r.Tick(0.75f);
    EXPECT_NEAR(SignedZ(t), 10.0f, 1e-3f);

    // RotateLocalZ keeps the other angles.
    t.SetLocalEulerAngles({20.0f, 30.0f, 0.0f});
    r.tweens.RotateLocalZ(t, 40.0f, 1.0f);
    r.Tick(0.5f);
    EXPECT_NEAR(t.localEulerAngles().x, 20.0f, 1e-3f);
    EXPECT_NEAR(t.localEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_NEAR(SignedZ(t), 20.0f, 1e-3f);
}

TEST(TweenTest, HandlesOfEndedTweensChangeNothing) {
    Rig r;
    TweenHandle old = r.Float(0.0f, 1.0f, 0.1f);
    r.Tick(0.2f);
    TweenHandle fresh = r.Float(0.0f, 1.0f, 1.0f);
    // The old handle now points at a slot that another tween uses, which is the case its setters
    // must recognise.
    ASSERT_EQ(fresh.id().slot, old.id().slot);
    // If one of these calls reached the new tween, the checks below would show it: endless loops
    // or a delay would keep it running, and the callback would raise `completes`.
    old.SetLoops(-1).SetDelay(5.0f).SetFrom(0.5f).SetOnComplete(r.CountComplete());
    r.Tick(1.0f);
    EXPECT_EQ(r.value, 1.0f);
    EXPECT_EQ(r.completes, 0);
    EXPECT_FALSE(r.tweens.IsRunning(fresh.id()));
    // A handle without a tween accepts setters and ignores them.
    TweenHandle none;
    none.SetEase(Ease::OutBack);
    EXPECT_FALSE(none.id().valid());
}

TEST(TweenTest, APoolThatIsFullGrowsWithoutDisturbingItsTweens) {
    Engine engine;
    GameObject& o = engine.CreateObject("o");
    // Room for two tweens, which the two below fill.
    TweenManager m(2);
    int completes = 0;
    float first = 0.0f;
    const TweenId firstId = m.Value(&o, 0.0f, 1.0f, 1.0f, [&](float v) { first = v; }).id();
    m.Value(&o, 0.0f, 1.0f, 0.5f, {}).SetOnComplete([&] {
        // Started into a full pool during Tick: the pool grows under the running tweens.
        for (int i = 0; i < 5; ++i) {
            m.Value(&o, 0.0f, 1.0f, 0.5f, {}).SetOnComplete([&] { ++completes; });
        }
    });
    m.Tick(0.5f, 0.5f);
    EXPECT_GE(m.capacity(), 6u);
    // The long tween and the five new ones; the tween that started them has ended. Growing happens
    // while that tween's own callback is still running, so the callback must survive it.
    EXPECT_EQ(m.ActiveCount(), 6u);
    // The new tweens did not move in the Tick that made them, so their 0.5 s end here, together
    // with the long tween's second half.
    m.Tick(0.5f, 0.5f);
    EXPECT_EQ(first, 1.0f);
    EXPECT_FALSE(m.IsRunning(firstId));
    EXPECT_EQ(completes, 5);
    EXPECT_EQ(m.ActiveCount(), 0u);
}

TEST(TweenTest, ClearEndsEverythingEvenFromACallback) {
    Rig r;
    r.Float(0.0f, 1.0f, 1.0f).SetOnComplete(r.CountComplete());
    // Clears the manager from a setter, in the middle of the walk over the tweens. The one after
    // it must not complete later, nor the one before it, although both had time left to run.
    r.tweens.Value(&r.b, 0.0f, 1.0f, 0.5f, [&](float) { r.tweens.Clear(); });
    r.tweens.Value(&r.b, 0.0f, 1.0f, 1.0f, {}).SetOnComplete(r.CountComplete());
    r.Tick(0.5f);
    EXPECT_EQ(r.tweens.ActiveCount(), 0u);
    r.Tick(1.0f);
    EXPECT_EQ(r.completes, 0);
    r.Float(0.0f, 1.0f, 1.0f);
    // The same call outside a Tick; the manager took a new tween after the first Clear, so
    // clearing does not shut it down.
    r.tweens.Clear();
    EXPECT_EQ(r.tweens.ActiveCount(), 0u);
}

TEST(TweenTest, TheEngineRunsTweensAndCancelsThemWithTheirObject) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    // Uses the engine's own manager, which TickHeadless drives. At 10 s the tween is far from done
    // after one frame, so the scale only has to be above 1.
    e.tweens().Scale(o.transform(), glm::vec3(2.0f), 10.0f);
    e.TickHeadless();
    EXPECT_GT(o.transform().localScale().x, 1.0f);
    EXPECT_EQ(e.tweens().ActiveCount(), 1u);
    e.Destroy(o);
    e.TickHeadless();  // the object leaves at the frame's end, taking its tweens
    EXPECT_EQ(e.tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine

// Counting allocations needs the sanitizer's allocator hooks; other builds skip the check.
#if defined(__SANITIZE_ADDRESS__)
#define QB_TWEEN_TEST_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_TWEEN_TEST_HOOKS 1
#endif
#endif

#if defined(QB_TWEEN_TEST_HOOKS)
// Declared by hand, so the signature has to match the sanitizer runtime's. The result is nonzero
// when the hooks were installed.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace engine {
namespace {

// The hooks see every allocation in the process, so this switch limits the count to the measured
// loop. Both variables are atomic because a hook runs on whichever thread allocates.
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

// Runs inside malloc, so it must not allocate anything itself. Without the hooks nothing refers to
// it, hence maybe_unused.
[[maybe_unused]] void CountMalloc(const volatile void*, size_t) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1);
}
[[maybe_unused]] void IgnoreFree(const volatile void*) {}

TEST(TweenTest, TickAllocatesNothing) {
#if defined(QB_TWEEN_TEST_HOOKS)
    // Static, so repeating the test in one process does not install the pair again.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree);
    ASSERT_TRUE(installed);
#else
    // Returns from the test, so without the hooks the rest is compiled but not run.
    GTEST_SKIP() << "allocation hooks need AddressSanitizer";
#endif
    // Everything is created before counting starts, since only Tick has to do without allocations;
    // making a tween may need them.
    Rig r;
    int completes = 0;
    for (int i = 0; i < 4; ++i) {
        r.tweens.Value(&r.a, 0.0f, 1.0f, 0.2f, [&r](float v) { r.value = v; })
            .SetLoops(-1, i % 2 ? LoopType::PingPong : LoopType::Restart)
            .SetEase(Ease::OutElastic);
    }
    r.tweens.Scale(r.a.transform(), glm::vec3(2.0f), 0.5f).SetLoops(3, LoopType::PingPong);
    r.tweens.MoveLocalX(r.b.transform(), 3.0f, 0.25f).SetOnComplete([&completes] { ++completes; });
    const TweenId doomed = r.tweens.RotateLocalZ(r.b.transform(), 90.0f, 1.0f).id();
    // Asks for the cancel again on each later step, so Cancel is measured with an id that has gone
    // stale as well.
    r.tweens.Value(&r.b, 0.0f, 1.0f, 2.0f, [&](float v) {
        if (v > 0.5f)
            r.tweens.Cancel(doomed);
    });

    gAllocations = 0;
    gCounting = true;
    // 600 steps of 1/60 s are 10 s, while the longest tween with an end takes 2 s. First writes,
    // loop turns, a completion and the freeing of slots all fall within the count.
    for (int i = 0; i < 600; ++i)
        r.tweens.Tick(1.0f / 60.0f, 1.0f / 60.0f);
    // Switched off before the checks, because the test framework may allocate on its own.
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(completes, 1);
    // Only the four endless tweens are left.
    EXPECT_EQ(r.tweens.ActiveCount(), 4u);
}

}  // namespace
}  // namespace engine

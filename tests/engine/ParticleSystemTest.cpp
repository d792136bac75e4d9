// Particle systems simulated headless: emission over time, caps, bursts, lifetimes, stopping,
// children, forces and determinism, observed through particle counts and positions.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

// Declared outside the anonymous namespace so that it names the counter defined in the other
// source; inside, it would be a separate variable that nothing defines.
extern std::atomic<long> gQbAllocations;  // counted in Physics2DTest.cpp

namespace {
using engine::Engine;
using engine::GameObject;
using engine::ParticleStopBehavior;
using engine::ParticleSystem;
using nlohmann::json;

// One system configured from template parameters; frames are 0.02 s of game time.
struct Fx {
    // The order of these members matters: the object is created by the engine and the system is
    // added to the object, so each must be initialised after the one it comes from.
    Engine e;
    GameObject& o = e.CreateObject("FX");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    explicit Fx(const json& params, uint64_t seed = 1) : e(engine::EngineConfig{"assets", seed}) {
        ps.Configure(params);
    }
    // Assumes the engine's default of 50 frames a second; adding 0.5 rounds to the nearest frame,
    // so 0.6 s is 30 ticks.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i)
            e.TickHeadless();
    }
};

// Expected counts are rate times emitting time, limited by maxParticles: 7.5 a second over 2 s
// gives 15, and 50 a second gives 25 when the duration ends at 0.5 s. A lifetime of 9 s keeps
// deaths out of the count. Cases of 0.0 s run no frame at all, so Play() itself must emit the
// burst. The tolerance of 1 allows for a particle falling on either side of the last frame.
TEST(ParticleSystemTest, EmissionOverTime) {
    const struct {
        const char* name;
        json params;
        double seconds;
        int expected;
        int tolerance;
    } kCases[] = {
        {"rate 50 over 1 s",
         {{"rateOverTime", 50}, {"looping", true}, {"startLifetime", 9}},
         1.0,
         50,
         1},
        {"rate 7.5 keeps the fraction",
         {{"rateOverTime", 7.5}, {"duration", 9}, {"startLifetime", 9}},
         2.0,
         15,
         1},
        {"capped at maxParticles",
         {{"rateOverTime", 1000}, {"maxParticles", 30}, {"looping", true}, {"startLifetime", 9}},
         1.0,
         30,
         0},
        {"burst at once", {{"rateOverTime", 0}, {"burst", 20}, {"startLifetime", 9}}, 0.0, 20, 0},
        {"burst capped", {{"rateOverTime", 0}, {"burst", 20}, {"maxParticles", 5}}, 0.0, 5, 0},
        {"lifetime expires",
         {{"rateOverTime", 0}, {"burst", 10}, {"startLifetime", 0.5}},
         0.6,
         0,
         0},
        {"non-looping stops emitting at its duration",
         {{"rateOverTime", 50}, {"duration", 0.5}, {"startLifetime", 9}},
         2.0,
         25,
         1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Fx fx(c.params);
        fx.ps.Play();
        fx.Seconds(c.seconds);
        EXPECT_NEAR(fx.ps.particleCount(), c.expected, c.tolerance);
    }
}

TEST(ParticleSystemTest, ARunEndsWhenItsLastParticleDies) {
    Fx fx({{"rateOverTime", 50}, {"duration", 0.5}, {"startLifetime", 1}});
    fx.ps.Play();
    // At 0.6 s the emission has ended at 0.5 s, but particles living 1 s remain, and the system
    // counts as playing until they are gone. The last is born near 0.5 s and dies near 1.5 s,
    // before the check at 1.6 s.
    fx.Seconds(0.6);
    EXPECT_FALSE(fx.ps.isEmitting());
    EXPECT_TRUE(fx.ps.isPlaying());
    EXPECT_GT(fx.ps.particleCount(), 0);
    fx.Seconds(1.0);
    EXPECT_EQ(fx.ps.particleCount(), 0);
    EXPECT_FALSE(fx.ps.isPlaying());
}

TEST(ParticleSystemTest, LoopingRestartsItsTime) {
    Fx fx({{"rateOverTime", 10}, {"duration", 0.5}, {"looping", true}});
    fx.ps.Play();
    fx.Seconds(1.2);
    EXPECT_TRUE(fx.ps.isEmitting());
    // 1.2 s is two full loops of 0.5 s and 0.2 s of a third, so the time must have wrapped to
    // below the duration.
    EXPECT_LT(fx.ps.time(), 0.5f);
}

TEST(ParticleSystemTest, StopLetsParticlesRunOutOrClearsThem) {
    // Half a second at 50 a second leaves 25 particles, none of them old enough to die.
    // StopEmitting keeps them and goes on playing until they run out; the other behaviour ends the
    // run at once. The further 1.1 s exceed the 1 s lifetime, so both cases finish empty.
    const struct {
        ParticleStopBehavior behavior;
        bool playingRightAfter;
        int countRightAfter;
    } kCases[] = {
        {ParticleStopBehavior::StopEmitting, true, 25},
        {ParticleStopBehavior::StopEmittingAndClear, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.behavior));
        Fx fx({{"rateOverTime", 50}, {"looping", true}, {"startLifetime", 1}});
        fx.ps.Play();
        fx.Seconds(0.5);
        fx.ps.Stop(true, c.behavior);
        EXPECT_FALSE(fx.ps.isEmitting());
        EXPECT_EQ(fx.ps.isPlaying(), c.playingRightAfter);
        EXPECT_NEAR(fx.ps.particleCount(), c.countRightAfter, 1);
        fx.Seconds(1.1);
        EXPECT_EQ(fx.ps.particleCount(), 0);
        EXPECT_FALSE(fx.ps.isPlaying());
    }
}

TEST(ParticleSystemTest, ChildrenAreReachedOnlyWithChildren) {
    for (bool withChildren : {true, false}) {
        SCOPED_TRACE(withChildren);
        Fx fx({{"burst", 3}, {"rateOverTime", 0}});
        // The object between the two has no particle system of its own, so calls have to pass
        // through it to reach the one below.
        GameObject& grandchild = fx.o.CreateChild("Sparks").CreateChild("Glow");
        auto& child = grandchild.AddComponent<ParticleSystem>();
        child.Configure({{"burst", 4}, {"rateOverTime", 0}});
        fx.ps.Play(withChildren);
        EXPECT_EQ(fx.ps.particleCount(), 3);
        EXPECT_EQ(child.isPlaying(), withChildren);
        EXPECT_EQ(child.particleCount(), withChildren ? 4 : 0);
        // Gives the child particles in both cases; otherwise Clear() would have nothing to remove
        // or spare when the child was not reached before.
        child.Play(false);
        fx.ps.Clear(withChildren);
        EXPECT_EQ(child.particleCount(), withChildren ? 0 : 4);
        fx.ps.Play(false);
        fx.ps.Stop(withChildren, ParticleStopBehavior::StopEmittingAndClear);
        EXPECT_EQ(child.isPlaying(), !withChildren);
    }
}

// Half of a t^2 after 1 s gives 0.5 * 4 = 2 for the force, and 0.5 * 2 * 9.81 = 9.81 downwards for
// a gravity modifier of 2. Stepping by frames gives 2.04 in place of 2, inside the 3 percent
// allowed.
TEST(ParticleSystemTest, ForcesMoveParticles) {
    const struct {
        const char* name;
        json params;
        float dx;  // expected displacement after 1 s, from 0.5 a t^2
        float dy;
    } kCases[] = {
        {"force over lifetime along x", {{"forceX", 4}}, 2.0f, 0.0f},
        {"gravity modifier", {{"gravity", 2}}, 0.0f, -9.81f},
        {"neither", json::object(), 0.0f, 0.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Fx fx(c.params);
        // A second Configure() on top of the case's own: it changes the keys it is given, and the
        // force or gravity set before must stay in effect.
        fx.ps.Configure({{"burst", 5},
                         {"rateOverTime", 0},
                         {"startSpeed", 0},
                         {"startLifetime", 5},
                         {"duration", 5}});
        // Moved before Play(), so the particles are born at (1, 2, 3) and the displacements below
        // are measured from there.
        fx.o.transform().SetLocalPosition({1, 2, 3});
        fx.ps.Play();
        fx.Seconds(1.0);
        ASSERT_EQ(fx.ps.particleCount(), 5);
        const engine::Particle& p = fx.ps.particles()[0];
        // Explicit Euler over 50 frames overshoots 0.5 a t^2 by 2 %.
        EXPECT_NEAR(p.position.x - 1.0f, c.dx, 0.03f * std::abs(c.dx) + 1e-4f);
        EXPECT_NEAR(p.position.y - 2.0f, c.dy, 0.03f * std::abs(c.dy) + 1e-4f);
        EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
    }
}

TEST(ParticleSystemTest, StartValuesStayInTheirRanges) {
    Fx fx({{"burst", 50},
           {"rateOverTime", 0},
           {"startSpeed", {2, 3}},
           {"startLifetime", {1, 2}},
           {"startSize", {0.1, 0.4}},
           {"startColor", {{1, 0, 0, 1}, {0, 0, 1, 1}}},
           {"direction", {1, 0, 0}},
           {"spread", 30},
           {"radius", 0.5}});
    // No frame runs after this, so the loop sees the particles as they were born, before any
    // update moves or ages them.
    fx.ps.Play();
    for (int i = 0; i < fx.ps.particleCount(); ++i) {
        const engine::Particle& p = fx.ps.particles()[i];
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 3.0f + 1e-4f);
        // The direction is +x, so x over speed is the cosine of the angle to it: the spread of 30
        // degrees is measured from the axis to the edge of the cone, not across it.
        EXPECT_GE(p.velocity.x / speed, std::cos(glm::radians(30.0f)) - 1e-4f);
        EXPECT_LE(glm::length(p.position), 0.5f + 1e-4f);
        EXPECT_GE(p.lifetime, 1.0f);
        EXPECT_LE(p.lifetime, 2.0f);
        EXPECT_GE(p.size, 0.1f - 1e-6f);
        EXPECT_LE(p.size, 0.4f + 1e-6f);
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f);  // one lerp for all channels
        EXPECT_EQ(p.color.g, 0.0f);
    }
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndSparesTheGameSequence) {
    const json params = {{"rateOverTime", 40},
                         {"startSpeed", {1, 5}},
                         {"spread", 60},
                         {"radius", 1},
                         {"startLifetime", {0.2, 2}}};
    Fx a(params, 7);
    Fx b(params, 7);
    // Uses the same seed but emits nothing, as the measure of how far the game's generator moves
    // without any particles.
    Fx idle({{"rateOverTime", 0}}, 7);
    a.ps.Play();
    b.ps.Play();
    a.Seconds(1.5);
    b.Seconds(1.5);
    idle.Seconds(1.5);
    ASSERT_GT(a.ps.particleCount(), 10);
    // Must hold before the loop indexes both systems by one count. Equal seeds lead to the same
    // arithmetic, so the values are compared exactly.
    ASSERT_EQ(a.ps.particleCount(), b.ps.particleCount());
    for (int i = 0; i < a.ps.particleCount(); ++i) {
        EXPECT_EQ(a.ps.particles()[i].position, b.ps.particles()[i].position);
        EXPECT_EQ(a.ps.particles()[i].lifetime, b.ps.particles()[i].lifetime);
    }
    // However many particles were drawn, the game's generator moved on by the one seed draw.
    EXPECT_EQ(a.e.random().NextU32(), idle.e.random().NextU32());
}

TEST(ParticleSystemTest, PlayOnAwakeStartsTheRun) {
    Engine e;
    GameObject& o = e.CreateObject("FX");
    // Keeps the system from waking before it is configured; activating the object then starts the
    // run and emits the burst without a frame.
    o.SetActive(false);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.Configure({{"playOnAwake", true}, {"burst", 2}, {"maxParticles", 8}});
    EXPECT_FALSE(ps.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 2);
}

TEST(ParticleSystemTest, SteadyUpdatesAllocateNothing) {
    Fx fx({{"rateOverTime", 200}, {"looping", true}, {"maxParticles", 64}, {"forceX", 1}});
    fx.ps.Play();
    // Update() is called directly, without the engine's frame, so the time step is set by hand.
    // This also keeps allocations elsewhere in a frame out of the count.
    fx.e.time().deltaTime = 0.02;
    // Warm-up: 50 updates of 0.02 s emit up to 200 particles against a cap of 64, so any storage
    // that grows at the start has done so before counting begins.
    for (int i = 0; i < 50; ++i)
        fx.ps.Update();
    const long before = gQbAllocations.load();
    for (int i = 0; i < 200; ++i)
        fx.ps.Update();
    EXPECT_EQ(gQbAllocations.load() - before, 0);
    EXPECT_EQ(fx.ps.particleCount(), 64);
}

}  // namespace

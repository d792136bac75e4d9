// The backdrop's colour cycle: the sky's random colours and their blends, the water's tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <glm/vec4.hpp>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/SkyRenderer.h"
#include "engine/render/WaterSurface.h"
#include "world/scenery/ZuTDSkybox.h"
#include "world/scenery/ZuTDWater.h"

namespace {

// Checks the backdrop by stepping a real engine and reading back the colours that reached the sky
// and water materials. The sky holds a start and an end pair of colours and blends between them
// over game time; the water takes its tint from the sky's current top colour. Colour tests that
// only sample GetRandColor need no frame, while the others tick once first, because the sky takes
// its material and first pair on the first frame. The template test builds the same two objects
// from prefabs instead of by hand.
constexpr float kEps = 1e-5f;

// Compares channel by channel, alpha included, with the bound itself counted as near. One channel
// out of range is enough to make the colours differ.
bool Near(const glm::vec4& a, const glm::vec4& b, float eps = kEps) {
    return std::abs(a.r - b.r) <= eps && std::abs(a.g - b.g) <= eps && std::abs(a.b - b.b) <= eps &&
           std::abs(a.a - b.a) <= eps;
}

// The pointers are borrowed from objects the engine creates, so they are valid only as long as
// this struct's engine. The engine is a member initialised before the constructor body, which is
// what lets the body create objects in it.
struct Backdrop {
    engine::Engine e;
    engine::SkyRenderer* sky = nullptr;
    ZuTDSkybox* skybox = nullptr;
    engine::WaterSurface* surface = nullptr;
    ZuTDWater* water = nullptr;

    // The seed goes into the engine's config, so a test can ask for several different colour runs
    // by building several backdrops.
    explicit Backdrop(uint64_t seed = 1) : e(engine::EngineConfig{QB_TEST_ASSETS_DIR, seed}) {
        engine::GameObject& s = e.CreateObject("Sky");
        sky = &s.AddComponent<engine::SkyRenderer>();
        skybox = &s.AddComponent<ZuTDSkybox>();
        engine::GameObject& w = e.CreateObject("Water");
        surface = &w.AddComponent<engine::WaterSurface>();
        water = &w.AddComponent<ZuTDWater>();
    }
    // The numbering runs from the bottom up: _Color2 is the top of the sky and _Color1 the bottom.
    // Swapping them would break every comparison with the skybox's top and bottom colours.
    glm::vec4 top() const { return sky->material.GetColor("_Color2"); }
    glm::vec4 bottom() const { return sky->material.GetColor("_Color1"); }
    glm::vec4 fres() const { return surface->material.GetColor("_FresColor"); }
};

// The three channels with the red and blue factors taken out, sorted.
std::array<float, 3> Channels(const glm::vec4& c) {
    // Red and blue are scaled by the skybox's factors and green is not, so only two divisions are
    // needed to get the plain values back. Sorting then drops the rotation, which lets a test
    // check the three values whatever channel they landed in.
    std::array<float, 3> v = {c.r / ZuTDSkybox::RedFactor, c.g, c.b / ZuTDSkybox::BlueFactor};
    std::sort(v.begin(), v.end());
    return v;
}

TEST(SkyWaterTest, TopColoursHaveZeroHalfAndV) {
    Backdrop b(7);
    // The counters make sure the draws spread over both V bands and all three rotations; the range
    // checks alone would pass if one colour came back 400 times.
    int low = 0, high = 0;
    int rotations[3] = {0, 0, 0};
    for (int i = 0; i < 400; ++i) {
        const glm::vec4 c = b.skybox->GetRandColor(true);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
        const auto v = Channels(c);
        // Sorted: 0, then V and 0.5 (V never reaches 0.5).
        EXPECT_NEAR(v[0], 0.0f, kEps);
        EXPECT_NEAR(v[2], 0.5f, kEps);
        const float V = v[1];
        // V lies in one of two separate bands, 0 to 0.1 or 0.3 to 0.4. A value such as 0.2 falls
        // in the gap and fails.
        const bool inLow = V >= -kEps && V <= 0.1f + kEps;
        const bool inHigh = V >= 0.3f - kEps && V <= 0.4f + kEps;
        EXPECT_TRUE(inLow || inHigh) << V;
        low += inLow;
        high += inHigh;
        // Which channel holds 0.5 tells the rotation.
        const float g = c.g;
        // Slot 0 counts 0.5 in red, slot 2 counts it in green, and slot 1 takes the rest, which is
        // blue. The test is unambiguous because V ends at 0.4 and so can't be mistaken for 0.5.
        rotations[std::abs(c.r / ZuTDSkybox::RedFactor - 0.5f) < kEps ? 0
                  : std::abs(g - 0.5f) < kEps                         ? 2
                                                                      : 1]++;
    }
    // Even draws would give about 200 per band and 133 per rotation out of 400, so the limits of
    // 100 and 80 leave wide room for chance.
    EXPECT_GT(low, 100);
    EXPECT_GT(high, 100);
    for (int r : rotations)
        EXPECT_GT(r, 80);
}

TEST(SkyWaterTest, BottomColoursHaveSevenTenthsOneAndV) {
    Backdrop b(8);
    int v07 = 0, v09 = 0;
    for (int i = 0; i < 300; ++i) {
        const glm::vec4 c = b.skybox->GetRandColor(false);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
        // Unsorted, so the rotation shows: (P, V, Q), (V, Q, P) or (Q, P, V).
        const float r = c.r / ZuTDSkybox::RedFactor, g = c.g, bl = c.b / ZuTDSkybox::BlueFactor;
        // Starts at an impossible value, so a colour that fits none of the three rotations fails
        // the assertion below. The channel holding 1 picks the branch, since V is at most 0.9: (1,
        // 0.9, 0.7) matches the first and gives V = 0.9. With V = 0.7 two channels are equal, and
        // the 1 still decides.
        float V = -1.0f;
        if (std::abs(r - 1.0f) < kEps && std::abs(bl - 0.7f) < kEps)
            V = g;
        else if (std::abs(bl - 1.0f) < kEps && std::abs(g - 0.7f) < kEps)
            V = r;
        else if (std::abs(g - 1.0f) < kEps && std::abs(r - 0.7f) < kEps)
            V = bl;
        ASSERT_GE(V, 0.0f) << r << " " << g << " " << bl;
        EXPECT_TRUE(std::abs(V - 0.7f) < kEps || std::abs(V - 0.9f) < kEps) << V;
        v07 += std::abs(V - 0.7f) < kEps;
        v09 += std::abs(V - 0.9f) < kEps;
    }
    // About 150 of the 300 draws are expected for each value of V.
    EXPECT_GT(v07, 80);
    EXPECT_GT(v09, 80);
    // Channels go past 1 and reach the material unchanged.
    const glm::vec4 c = b.skybox->GetRandColor(false);
    // The largest plain channel is 1, so this bound holds as long as neither colour factor exceeds
    // 1.15.
    EXPECT_LE(std::max(c.r, std::max(c.g, c.b)), 1.15f + kEps);
}

TEST(SkyWaterTest, StartTakesTheSkyMaterialAndShowsTheFirstPair) {
    Backdrop b(3);
    b.e.TickHeadless();
    EXPECT_EQ(b.skybox->mat, &b.sky->material);
    // The fallback of -1 makes a property that was never set fail here instead of passing for the
    // expected 1.
    EXPECT_FLOAT_EQ(b.sky->material.GetFloat("_Exponent", -1.0f), 1.0f);
    EXPECT_GE(b.skybox->blendDuration(), ZuTDSkybox::MinDuration);
    EXPECT_LE(b.skybox->blendDuration(), ZuTDSkybox::MaxDuration);
    // Fails only if both the top and the bottom end where they started. One of the two may repeat,
    // as the sky would still change.
    EXPECT_FALSE(Near(b.skybox->startTop(), b.skybox->endTop(), 1e-3f) &&
                 Near(b.skybox->startBtm(), b.skybox->endBtm(), 1e-3f));
    // The first frame shows the start pair (its blend has just begun).
    EXPECT_TRUE(Near(b.top(), b.skybox->startTop(), 0.01f));
    // The tolerance covers the part of the blend the first frame may already have run: 0.02 s of
    // at least 10 s is no more than 0.2 % of the way.
    EXPECT_TRUE(Near(b.bottom(), b.skybox->startBtm(), 0.01f));
    EXPECT_TRUE(Near(b.skybox->currentTopColor, b.top()));
}

TEST(SkyWaterTest, FirstBlendLastsTenToTwentySecondsAndEachStartsWhereTheLastEnded) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        Backdrop b(seed);
        b.e.TickHeadless();
        const float firstDuration = b.skybox->blendDuration();
        const float firstStart = b.skybox->blendStartTime();
        ASSERT_GE(firstDuration, 10.0f);
        ASSERT_LE(firstDuration, 20.0f);
        int blends = 0;
        // The end pair has to be saved before ticking on, because the skybox replaces it when the
        // next blend begins.
        glm::vec4 endTop = b.skybox->endTop(), endBtm = b.skybox->endBtm();
        float start = firstStart;
        while (blends < 4) {
            // Read before the tick, so when the tick turns out to have begun a new blend, these
            // are the last colours shown by the old one.
            const glm::vec4 shownTop = b.top(), shownBtm = b.bottom();
            b.e.TickHeadless();
            // A changed start time is the sign of a new blend; frames in the middle of one are
            // skipped.
            if (b.skybox->blendStartTime() == start)
                continue;
            ++blends;
            if (blends == 1) {
                // The change can only be seen on a frame, so a blend may seem to last up to one
                // 0.02 s frame longer than drawn; 0.021 adds a little for rounding.
                EXPECT_NEAR(b.skybox->blendStartTime() - firstStart, firstDuration, 0.021f);
            }
            EXPECT_TRUE(Near(b.skybox->startTop(), endTop));
            EXPECT_TRUE(Near(b.skybox->startBtm(), endBtm));
            // No jump on screen: the frame before the change already showed the end pair.
            EXPECT_TRUE(Near(shownTop, endTop, 0.01f));
            EXPECT_TRUE(Near(shownBtm, endBtm, 0.01f));
            EXPECT_GE(b.skybox->blendDuration(), 10.0f);
            EXPECT_LE(b.skybox->blendDuration(), 20.0f);
            // The new blend's end becomes the expected start of the one after it, which chains the
            // four changes together.
            endTop = b.skybox->endTop();
            endBtm = b.skybox->endBtm();
            start = b.skybox->blendStartTime();
        }
    }
}

TEST(SkyWaterTest, LateRoutineLeavesTheEndColourShowing) {
    Backdrop b(11);
    b.e.TickHeadless();
    // Long frames overshoot the blend; the colour must stop at the end, not run past it.
    bool sawOvershoot = false;
    // 400 frames of 0.3 s make 120 s, room for at least six blends even if each lasts the full 20
    // s.
    for (int i = 0; i < 400 && !sawOvershoot; ++i) {
        // Saved before the tick, so the comparison is with the end of the blend that was running
        // when the frame began.
        const glm::vec4 endTop = b.skybox->endTop(), endBtm = b.skybox->endBtm();
        b.e.Tick(0.3);
        if (b.skybox->blendPercent() > 1.0f) {
            sawOvershoot = true;
            EXPECT_TRUE(Near(b.top(), endTop));
            EXPECT_TRUE(Near(b.bottom(), endBtm));
        } else {
            EXPECT_GE(b.skybox->blendPercent(), 0.0f);
        }
    }
    // Without this the test would pass even if no frame had gone past the end of a blend.
    EXPECT_TRUE(sawOvershoot);
}

TEST(SkyWaterTest, WaterFollowsHalfTheSkyTopWithinOneSecond) {
    Backdrop b(21);
    const glm::vec4 initial = b.fres();
    std::deque<std::pair<double, glm::vec4>> history;  // sky top colour by game time
    bool tinted = false;
    // 3000 frames of 0.02 s, one minute of game time, so the sky passes through several blends
    // while the water follows.
    for (int frame = 0; frame < 50 * 60; ++frame) {
        b.e.TickHeadless();
        const double now = b.e.time().time;
        history.emplace_back(now, b.skybox->currentTopColor);
        // Keeps one second of sky colours plus one frame of slack. At 5.00 s, entries older than
        // 3.979 s go, so the one from 3.98 s is the oldest left.
        while (!history.empty() && history.front().first < now - 1.0 - 0.021)
            history.pop_front();
        // The routine starts on the first frame (0.02 s) and tints one second later.
        if (now < 1.02 - 1e-6) {
            EXPECT_TRUE(Near(b.fres(), initial)) << "tinted before the first second at " << now;
            continue;
        }
        tinted = true;
        const glm::vec4 f = b.fres();
        EXPECT_FLOAT_EQ(f.a, 1.0f);
        bool matches = false;
        for (const auto& [t, top] : history) {
            // Only the colour channels are halved. Alpha is fixed at 1, as halving the whole
            // vector would expect 0.5 there.
            const glm::vec4 half(top.r * 0.5f, top.g * 0.5f, top.b * 0.5f, 1.0f);
            matches = matches || Near(f, half);
        }
        // An assertion rather than an expectation, so a water that stops following ends the test
        // at the first bad frame instead of reporting thousands.
        ASSERT_TRUE(matches) << "the water lags the sky by more than a second at " << now;
    }
    EXPECT_TRUE(tinted);
}

TEST(SkyWaterTest, WaterWaitsOnGameTime) {
    Backdrop b(5);
    // 60 frames are 1.2 s, past the first tint at 1.02 s, so the colour kept below is one the
    // routine has set.
    for (int i = 0; i < 60; ++i)
        b.e.TickHeadless();
    const glm::vec4 before = b.fres();
    // With a time scale of 0 the frames go on but game time stands still, so the routine's one
    // second wait can't run out during the next 200 frames.
    b.e.time().timeScale = 0.0;
    for (int i = 0; i < 200; ++i)
        b.e.TickHeadless();
    EXPECT_TRUE(Near(b.fres(), before));
}

TEST(SkyWaterTest, TemplatesBuildTheSkyAndTheWater) {
    engine::Engine e(engine::EngineConfig{QB_TEST_ASSETS_DIR, 1});
    auto& r = e.componentRegistry();
    // Each class is registered only if the registry doesn't have it yet, since the engine may
    // bring some of its own.
    if (!r.Has("SkyRenderer"))
        r.Register<engine::SkyRenderer>();
    if (!r.Has("WaterSurface"))
        r.Register<engine::WaterSurface>();
    if (!r.Has("ZuTDSkybox"))
        r.Register<ZuTDSkybox>();
    if (!r.Has("ZuTDWater"))
        r.Register<ZuTDWater>();
    engine::GameObject* sky = e.resources().Instantiate("Prefabs/TD/Sky");
    engine::GameObject* water = e.resources().Instantiate("Prefabs/TD/Water");
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(sky->name(), "Sky");
    EXPECT_EQ(water->name(), "Water");
    ASSERT_NE(sky->GetComponent<engine::SkyRenderer>(), nullptr);
    ASSERT_NE(sky->GetComponent<ZuTDSkybox>(), nullptr);
    ASSERT_NE(water->GetComponent<engine::WaterSurface>(), nullptr);
    ASSERT_NE(water->GetComponent<ZuTDWater>(), nullptr);
    // The surface must have its triangles straight after the template is built, before any frame
    // has run.
    EXPECT_FALSE(water->GetComponent<engine::WaterSurface>()->mesh().indices.empty());
    e.TickHeadless();
    // Compares addresses, so the water has to tint the very material its surface owns; an equal
    // copy would fail. It is checked after a frame has run.
    EXPECT_EQ(ZuTDWater::Instance->material,
              &water->GetComponent<engine::WaterSurface>()->material);
}

}  // namespace

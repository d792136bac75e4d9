// The one-shot effect: where and how long it plays, who hears its end, and Stop's silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneryKit.h"

namespace {

// Drives a one-shot particle effect through simulated time and checks when it parks itself and
// when it calls its finish listeners. The effect sits on an inactive object with a 1 second
// particle system, so the run lengths in the tests are picked around that second. Play activates
// the object, running the engine brings the end, and Stop parks it without a call. Listeners are
// keyed by an address, which is also how they are removed.
class OneShotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject& o = e.CreateObject("Dead Effect");
        o.SetActive(false);
        ps = &o.AddComponent<engine::ParticleSystem>();
        ps->main.duration = 1.0f;
        ps->emission.burstCount = 10;
        fx = &o.AddComponent<ZuTDPS>();
        // Parked inactive, as in the scene.
    }
    bool Active() const { return fx->gameObject().activeSelf(); }

    engine::Engine e{scenery_kit::Config()};
    engine::ParticleSystem* ps = nullptr;
    ZuTDPS* fx = nullptr;
    int finished = 0;
};

TEST_F(OneShotTest, PlaysOnceAtThePositionThenParksAndTells) {
    fx->AddFinishListener(this, [this] { ++finished; });
    fx->Play({4.0f, 1.0f, -2.0f});
    EXPECT_TRUE(Active());
    EXPECT_EQ(fx->transform().position(), glm::vec3(4.0f, 1.0f, -2.0f));
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(fx->GetDuration(), 1.0f);
    // 0.98 s is just short of the 1 s duration and the next 0.04 s just passes it, which pins the
    // end from both sides.
    scenery_kit::Run(e, 0.98);
    EXPECT_TRUE(Active());
    EXPECT_EQ(finished, 0);
    scenery_kit::Run(e, 0.04);
    EXPECT_FALSE(Active());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(finished, 1);
    scenery_kit::Run(e, 2.0);
    EXPECT_EQ(finished, 1);
}

// The second Play comes at 0.5 s. After another 0.9 s the first run would be over (1.4 s), but the
// second has 0.1 s left, so the effect must still be active.
TEST_F(OneShotTest, ReplayRestartsWhereAskedAndDelaysTheEnd) {
    fx->AddFinishListener(this, [this] { ++finished; });
    fx->Play({1.0f, 0.0f, 0.0f});
    scenery_kit::Run(e, 0.5);
    fx->Play({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(fx->transform().position(), glm::vec3(2.0f, 0.0f, 0.0f));
    scenery_kit::Run(e, 0.9);
    EXPECT_TRUE(Active()) << "the first run's end was cut short";
    EXPECT_EQ(finished, 0);
    scenery_kit::Run(e, 0.2);
    EXPECT_FALSE(Active());
    EXPECT_EQ(finished, 1) << "one call, at the end of the last run";
}

TEST_F(OneShotTest, StopNeverTells) {
    fx->AddFinishListener(this, [this] { ++finished; });
    fx->Play({0.0f, 0.0f, 0.0f});
    scenery_kit::Run(e, 0.5);
    fx->Stop();
    EXPECT_FALSE(Active());
    EXPECT_EQ(ps->particleCount(), 0);
    // Runs well past the moment the end would have come, so a late call would show.
    scenery_kit::Run(e, 2.0);
    EXPECT_EQ(finished, 0);
}

// Removing the entry being called must not make the walk skip the one after it: both run the first
// time, only "staying" the second.
TEST_F(OneShotTest, AListenerMayRemoveItselfWhileCalled) {
    std::vector<std::string> calls;
    int owner = 0;
    fx->AddFinishListener(&owner, [&] {
        calls.push_back("self-removing");
        fx->RemoveFinishListener(&owner);
    });
    fx->AddFinishListener(this, [&] { calls.push_back("staying"); });
    fx->Play({0.0f, 0.0f, 0.0f});
    scenery_kit::Run(e, 1.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self-removing", "staying"}));
    EXPECT_EQ(fx->FinishListenerCount(), 1u);
    fx->Play({0.0f, 0.0f, 0.0f});
    scenery_kit::Run(e, 1.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self-removing", "staying", "staying"}));
}

TEST_F(OneShotTest, AListenerAddedWhileCalledWaitsForTheNextEnd) {
    int later = 0;
    // Only the eight distinct addresses matter, as listener keys; the values are not read.
    int keys[8] = {};
    fx->AddFinishListener(this, [&] {
        ++finished;
        // Enough additions to outgrow the reserved room while the list is being walked.
        for (int i = 0; i < 8; ++i)
            fx->AddFinishListener(&keys[i], [&later] { ++later; });
        // Leaves just the eight new listeners for the second run, so finished stays at 1 while
        // later goes from 0 to 8.
        fx->RemoveFinishListener(this);
    });
    fx->Play({0.0f, 0.0f, 0.0f});
    scenery_kit::Run(e, 1.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(later, 0);
    fx->Play({0.0f, 0.0f, 0.0f});
    scenery_kit::Run(e, 1.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(later, 8);
}

// The effect has to park before it calls its listeners; parking afterwards would undo the Play
// made from inside the call.
TEST_F(OneShotTest, AListenerMayPlayTheEffectAgain) {
    fx->AddFinishListener(this, [this] {
        if (++finished == 1)
            fx->Play({5.0f, 0.0f, 0.0f});
    });
    fx->Play({0.0f, 0.0f, 0.0f});
    scenery_kit::Run(e, 1.1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Active());
    scenery_kit::Run(e, 1.0);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(Active());
}

TEST_F(OneShotTest, ColourVariantsWriteTheStartColour) {
    const glm::vec4 a{1, 0, 0, 1}, b{0, 0, 1, 1};
    fx->Play({0, 0, 0}, a);
    EXPECT_EQ(ps->main.startColorMin, a);
    EXPECT_EQ(ps->main.startColorMax, a);
    fx->Play({0, 0, 0}, a, b);
    EXPECT_EQ(ps->main.startColorMin, a);
    EXPECT_EQ(ps->main.startColorMax, b);
    // The colours are swapped here so that values left by the previous call cannot satisfy the
    // check.
    fx->Play({0, 0, 0}, b, a, 7);
    EXPECT_EQ(ps->main.startColorMin, b);
    EXPECT_EQ(ps->main.maxParticles, 7);
    // Parks the effect first, since the Play calls above left it active and would hide whether
    // SetColor activates it.
    fx->Stop();
    fx->SetColor(b);
    EXPECT_EQ(ps->main.startColorMax, b);
    EXPECT_FALSE(Active()) << "setting a colour does not play";
}

}  // namespace

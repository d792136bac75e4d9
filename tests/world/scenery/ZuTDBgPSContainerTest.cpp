// The background layers' sideways push: up over 5 s at every PlayBegin, down over 1 s at death.
#include <gtest/gtest.h>

#include "SceneryKit.h"

namespace {

// Checks that the three background particle layers are pushed sideways together and that each
// state moves the push as it should. The fixture builds a container with its three named layers
// and calls Create, which finds them and sets them to rest. One test then drives a single
// container through a list of states, so each step begins with whatever push the step before left
// behind. Push reads all three layers and fails if they disagree.
class BgPushTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject& root = e.CreateObject("Bg PS Container");
        // The root stays inactive until its layers are attached, so it doesn't come alive with
        // children missing.
        root.SetActive(false);
        container = &root.AddComponent<ZuTDBgPSContainer>();
        for (const char* name : {"Big PS", "Middle PS", "Small PS"}) {
            engine::GameObject& layer = root.CreateChild(name);
            // Starts at 3 so that the 0 read after Create proves Create reset it.
            layer.AddComponent<engine::ParticleSystem>().forceOverLifetime.xMultiplier = 3.0f;
            layer.AddComponent<ZuTDBgPS>();
        }
        root.SetActive(true);
        container->Create();
    }
    // Every layer's push, which must agree.
    float Push() const {
        // Needs Create to have found the layers, since the pointers are used without a check.
        const float big = container->bigPS->GetForceOverLifeTimeMultiplierX();
        EXPECT_FLOAT_EQ(container->middlePS->GetForceOverLifeTimeMultiplierX(), big);
        EXPECT_FLOAT_EQ(container->smallPS->GetForceOverLifeTimeMultiplierX(), big);
        return big;
    }

    engine::Engine e{scenery_kit::Config()};
    ZuTDBgPSContainer* container = nullptr;
};

TEST_F(BgPushTest, CreateFindsTheLayersAtRest) {
    ASSERT_NE(container->bigPS, nullptr);
    ASSERT_NE(container->middlePS, nullptr);
    ASSERT_NE(container->smallPS, nullptr);
    EXPECT_EQ(container->bigPS->gameObject().name(), "Big PS");
    EXPECT_EQ(container->smallPS->gameObject().name(), "Small PS");
    EXPECT_FLOAT_EQ(Push(), 0.0f);
    EXPECT_TRUE(container->bigPS->particleSystem()->forceOverLifetime.enabled);
}

TEST_F(BgPushTest, PushRisesAtPlayAndSettlesAfterDeath) {
    struct Step {
        const char* name;
        void (ZuTDBgPSContainer::*handler)();
        double seconds;
        float push;
    };
    // The push runs in a straight line: 2.5 s of the 5 s rise gives -5 * 2.5 / 5 = -2.5. Both
    // moves start from a fixed value, not the current one. After 1 s of a new run the push is -1,
    // yet the early death starts at -5 and reaches -5 + 5 * 0.2 = -4 after 0.2 s.
    const Step kSteps[] = {
        {"PlayBegin, halfway", &ZuTDBgPSContainer::StartPlayBeginState, 2.5, -2.5f},
        {"PlayBegin, done", nullptr, 2.5, -5.0f},
        {"stays at full push", nullptr, 3.0, -5.0f},
        {"death, halfway", &ZuTDBgPSContainer::StartPlayDeadBeginState, 0.5, -2.5f},
        {"death, at rest", nullptr, 0.5, 0.0f},
        {"stays at rest", nullptr, 2.0, 0.0f},
        {"continued run starts from 0 again", &ZuTDBgPSContainer::StartPlayBeginState, 1.0, -1.0f},
        {"early death starts from -5", &ZuTDBgPSContainer::StartPlayDeadBeginState, 0.2, -4.0f},
        {"then PlayBegin starts from 0", &ZuTDBgPSContainer::StartPlayBeginState, 5.0, -5.0f},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        // A step without a handler only lets time pass, to see a move finish or a value hold.
        if (s.handler)
            (container->*s.handler)();
        scenery_kit::Run(e, s.seconds);
        EXPECT_NEAR(Push(), s.push, 1e-3f);
    }
}

}  // namespace

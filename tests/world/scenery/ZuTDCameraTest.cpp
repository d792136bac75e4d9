// The camera's post-effect decisions, its frame-rate checks, its follow and its glide back.
#include <gtest/gtest.h>

#include "SceneryKit.h"
#include "game/ZuGameManager.h"

namespace {

// Checks when the camera turns its post effect on or off, how it follows the cube and how it
// returns to its place. Average frame rate is compared with the engine's target: the home, result
// and play checks measure it over windows of real frames, while some tests pass an average
// straight in. Tests set the device's memory before the camera's Create, and the target rate
// before any check runs. The follow and glide tests also need a game manager, because the camera
// moves according to the game state.
class CameraTest : public ::testing::Test {
  protected:
    const glm::vec3 kScenePos{3.0f, 9.0f, -15.0f};

    // A camera placed as in the scene; `graphicsMB` is what the device reports.
    ZuTDCamera& MakeCamera(int graphicsMB = 1024, bool effectOn = true) {
        // Has to come before Create, where the camera decides whether this device gets an effect
        // at all.
        e.device().graphicsMemoryMB = graphicsMB;
        engine::GameObject& o = e.CreateObject("Camera");
        o.transform().SetPosition(kScenePos);
        o.AddComponent<engine::Camera>();
        o.AddComponent<engine::PostEffect>().SetEnabled(effectOn);
        ZuTDCamera& cam = o.AddComponent<ZuTDCamera>();
        cam.Create();
        return cam;
    }
    ZuGameManager& MakeGameManager() {
        return e.CreateObject("Game Manager").AddComponent<ZuGameManager>(platform::Platform{});
    }
    bool EffectOn() const {
        // Reads the component on the object instead of asking the camera, which holds no effect on
        // a low-memory device.
        auto* fx = e.Find("Camera")->GetComponent<engine::PostEffect>();
        return fx && fx->enabled();
    }

    engine::Engine e{scenery_kit::Config()};
};

TEST_F(CameraTest, AdjustImageEffectsFollowsTheThresholds) {
    struct Case {
        const char* name;
        int targetFPS;
        int graphicsMB;
        bool startOn;
        float avgFPS;
        bool expectOn;
    };
    // The limits are 85 % and 95 % of the target: 42.5 and 47.5 for 50, 17 and 19 for 20. Both
    // comparisons are strict, and an average between them leaves the effect as it was, so a rate
    // near one limit doesn't make it flicker. Memory of 512 MB or less rules the effect out at any
    // rate.
    const Case kCases[] = {
        {"play target: below 42.5 switches off", 50, 1024, true, 42.4f, false},
        {"play target: 42.5 keeps it on", 50, 1024, true, 42.5f, true},
        {"play target: 45 keeps it on", 50, 1024, true, 45.0f, true},
        {"play target: 45 keeps it off", 50, 1024, false, 45.0f, false},
        {"play target: 47.5 keeps it off", 50, 1024, false, 47.5f, false},
        {"play target: above 47.5 switches on", 50, 1024, false, 47.6f, true},
        {"play target: 0 switches off", 50, 1024, true, 0.0f, false},
        {"steady target: below 17 switches off", 20, 1024, true, 16.9f, false},
        {"steady target: 17 keeps it on", 20, 1024, true, 17.0f, true},
        {"steady target: above 19 switches on", 20, 1024, false, 19.1f, true},
        {"512 MB: no effect, fast or not", 50, 512, true, 60.0f, false},
        {"256 MB: no effect", 50, 256, true, 60.0f, false},
        {"513 MB: the effect stays", 50, 513, true, 60.0f, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, so no effect state or target rate carries over from the
        // one before.
        engine::Engine local{scenery_kit::Config()};
        local.device().graphicsMemoryMB = c.graphicsMB;
        local.time().targetFrameRate = c.targetFPS;
        engine::GameObject& o = local.CreateObject("Camera");
        auto& fx = o.AddComponent<engine::PostEffect>();
        fx.SetEnabled(c.startOn);
        auto& cam = o.AddComponent<ZuTDCamera>();
        cam.Create();
        cam.AdjustImageEffects(c.avgFPS);
        EXPECT_EQ(fx.enabled(), c.expectOn);
        EXPECT_EQ(cam.IsImageEffectOn(), c.expectOn);
    }
}

TEST_F(CameraTest, LowGraphicsMemoryStartsNoCheck) {
    ZuTDCamera& cam = MakeCamera(512);
    // At exactly 512 MB the camera keeps no effect, which is why neither check below has anything
    // to start for.
    EXPECT_EQ(cam.postEffect(), nullptr);
    cam.StartHomeBeginState();
    cam.StartPlayBeginState();
    EXPECT_FALSE(e.routines().IsRunning(&cam, "EnuHomeResultFPSCheck"));
    EXPECT_FALSE(e.routines().IsRunning(&cam, "EnuPlayFPSCheck"));
    cam.AdjustImageEffects(60.0f);
    EXPECT_FALSE(EffectOn());
}

TEST_F(CameraTest, SwitchesAreTraced) {
    // Attached before the camera is made, so the count of two would also catch a switch traced
    // during Create.
    TraceCapture trace(e);
    ZuTDCamera& cam = MakeCamera();
    e.time().targetFrameRate = 50;
    cam.AdjustImageEffects(10.0f);
    // The effect is already off, so this second slow average must leave no event: three calls, two
    // switches.
    cam.AdjustImageEffects(10.0f);
    cam.AdjustImageEffects(50.0f);
    auto events = trace.Events("effect");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["camera"], "off");
    EXPECT_EQ(events[1]["camera"], "on");
}

TEST_F(CameraTest, HomeCheckSwitchesOffOnlyAfterItsFirstWindow) {
    ZuTDCamera& cam = MakeCamera();
    e.time().targetFrameRate = 20;
    const double slowFrame = 1.0 / 15.0;  // 15 fps against a target of 20
    cam.StartHomeBeginState();
    // 78 frames of 1/15 s. The window opens after about 0.37 s and closes near 5.37 s, so at 5.2 s
    // nothing has been judged yet.
    scenery_kit::Run(e, 5.2, slowFrame);
    EXPECT_TRUE(EffectOn()) << "the first window opens one frame and 0.3 s in and lasts 5 s";
    // Reaches 5.8 s, past the end of the window. The average of 15 lies below 17, so the effect
    // goes off and the routine ends with it.
    scenery_kit::Run(e, 0.6, slowFrame);
    EXPECT_FALSE(EffectOn());
    EXPECT_FALSE(e.routines().IsRunning(&cam, "EnuHomeResultFPSCheck"));
}

TEST_F(CameraTest, HomeCheckNeverSwitchesOn) {
    ZuTDCamera& cam = MakeCamera(1024, false);
    e.time().targetFrameRate = 20;
    cam.StartHomeBeginState();
    // 20 fps is above the limit of 19 that would switch the effect on elsewhere, and 11 s is long
    // enough for a 5 s window to finish. The home check must leave it off and keep running until
    // HomeEnd stops it.
    scenery_kit::Run(e, 11.0, 1.0 / 20.0);
    EXPECT_FALSE(EffectOn());
    EXPECT_TRUE(e.routines().IsRunning(&cam, "EnuHomeResultFPSCheck"));
    cam.StartHomeEndState();
    EXPECT_FALSE(e.routines().IsRunning(&cam, "EnuHomeResultFPSCheck"));
}

TEST_F(CameraTest, PlayCheckMeasuresTwoSecondWindows) {
    ZuTDCamera& cam = MakeCamera();
    e.time().targetFrameRate = 50;
    cam.StartPlayBeginState();
    scenery_kit::Run(e, 1.9);
    // The average stays 0 until a whole window has finished; 1.9 s is just short of the first.
    EXPECT_FLOAT_EQ(cam.lastPlayAvgFPS(), 0.0f);
    scenery_kit::Run(e, 0.2);
    EXPECT_NEAR(cam.lastPlayAvgFPS(), 50.0f, 0.01f);
    EXPECT_TRUE(EffectOn());
    // The second window begins with a few fast frames and still comes out low. If it opens at 2.0
    // s, it holds 5 frames at 50 fps and 76 at 40 fps, 81 in 2 s, an average of 40.5 against a
    // limit of 42.5.
    scenery_kit::Run(e, 2.0, 1.0 / 40.0);
    EXPECT_FALSE(EffectOn()) << "40 fps is below 85 % of 50";
    EXPECT_FALSE(e.routines().IsRunning(&cam, "EnuPlayFPSCheck"));
}

TEST_F(CameraTest, ResultBeginIsWhereTheEffectComesBack) {
    ZuTDCamera& cam = MakeCamera();
    e.time().targetFrameRate = 50;
    cam.StartPlayBeginState();
    scenery_kit::Run(e, 2.1, 1.0 / 40.0);
    ASSERT_FALSE(EffectOn());
    cam.StartPlayBeginState();
    // This window averages 50, above 47.5. The play check records it without switching on, and
    // StartResultBeginState then acts on it.
    scenery_kit::Run(e, 2.1);
    EXPECT_FALSE(EffectOn()) << "the play check only switches off";
    cam.StartResultBeginState();
    EXPECT_TRUE(EffectOn());
    EXPECT_FALSE(e.routines().IsRunning(&cam, "EnuPlayFPSCheck"));
    EXPECT_TRUE(e.routines().IsRunning(&cam, "EnuHomeResultFPSCheck"));
    cam.StartResultEndState();
    EXPECT_FALSE(e.routines().IsRunning(&cam, "EnuHomeResultFPSCheck"));
}

TEST_F(CameraTest, ResultBeforeAnyPlayWindowOfTheFirstGameSwitchesOff) {
    ZuTDCamera& cam = MakeCamera();
    e.time().targetFrameRate = 50;
    cam.StartPlayBeginState();
    // One second is too short for a play window, so the average is still 0. ResultBegin judges by
    // that 0, which is below 42.5, and switches off.
    scenery_kit::Run(e, 1.0);
    cam.StartResultBeginState();
    EXPECT_FALSE(EffectOn());
}

TEST_F(CameraTest, FollowsTheCubeOnlyDuringPlay) {
    ZuGameManager& gm = MakeGameManager();
    ZuTDCamera& cam = MakeCamera();
    engine::GameObject& cube = e.CreateObject("Character");
    cam.targetTrans = &cube.transform();
    // The follow distance is the camera's own x from the scene, the gap it keeps ahead of the
    // cube.
    EXPECT_FLOAT_EQ(cam.followDistanceX(), kScenePos.x);

    gm.currGameState = ZuGameState::Play;
    // Only x follows: 5 + 3 = 8. The cube's height of 3 is there to show that y and z stay put.
    cube.transform().SetPosition({5.0f, 3.0f, 1.0f});
    e.Tick(0.02);
    EXPECT_EQ(cam.transform().position(), glm::vec3(8.0f, kScenePos.y, kScenePos.z));

    gm.currGameState = ZuGameState::PlayBegin;
    cube.transform().SetPosition({6.0f, 0.5f, 0.0f});
    e.Tick(0.02);
    EXPECT_FLOAT_EQ(cam.transform().position().x, 9.0f);

    gm.currGameState = ZuGameState::PlayDeadBegin;
    // Following would have put the camera at 23; it must stay at 9 where play left it.
    cube.transform().SetPosition({20.0f, 0.5f, 0.0f});
    e.Tick(0.02);
    EXPECT_FLOAT_EQ(cam.transform().position().x, 9.0f) << "no follow once play is over";

    gm.currGameState = ZuGameState::HomeBegin;
    // The return is immediate, with no frame needed between this call and the check.
    cam.StartHomeBeginState();
    EXPECT_EQ(cam.transform().position(), kScenePos);
}

TEST_F(CameraTest, GlidesBackOverTheRowForTheResult) {
    ZuGameManager& gm = MakeGameManager();
    ZuTDCamera& cam = MakeCamera();
    engine::GameObject& cube = e.CreateObject("Character");
    cam.targetTrans = &cube.transform();
    gm.currGameState = ZuGameState::Play;
    // 17 plus the follow distance of 3 puts the camera at 20, the start of the glide.
    cube.transform().SetPosition({17.0f, 0.5f, 0.0f});
    e.Tick(0.02);
    ASSERT_FLOAT_EQ(cam.transform().position().x, 20.0f);

    // Without a platform container the row's start is taken as x = 0.
    gm.currGameState = ZuGameState::ResultBegin;
    cam.StartResultBeginState();
    scenery_kit::Run(e, 0.3);
    // The glide lasts 0.6 s, so 0.3 s is its midpoint. InOutQuad gives 0.5 there, which puts x at
    // 20 + (3 - 20) * 0.5 = 11.5.
    const float half =
        20.0f + (kScenePos.x - 20.0f) * engine::EaseValue(engine::Ease::InOutQuad, 0.5f);
    EXPECT_NEAR(cam.transform().position().x, half, 1e-3f);
    EXPECT_FLOAT_EQ(cam.transform().position().y, kScenePos.y);
    scenery_kit::Run(e, 0.3);
    // Exact equality: the glide has to finish on the scene position itself, not merely close to
    // it.
    EXPECT_EQ(cam.transform().position(), kScenePos);
}

}  // namespace

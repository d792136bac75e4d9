// PlayerWorld: a small headless game for the player's pieces: a real game manager (with its
// data manager) and stand-in containers that pass the states on to the player container and
// the play panel, both built from their templates and created as at start-up. A recording
// sound manager keeps what was played.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "ui/ZuUIContainer.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDJumpDistanceBar.h"
#include "world/player/ZuTDUserContainer.h"
#include "world/player/ZuTDUserFootprint.h"
#include "world/player/ZuUIPlayPanel.h"
#include "world/player/ZuUIPlayPauseContainer.h"
#include "world/player/ZuUIPlayScreenBtn.h"
#include "world/scenery/ZuTDContainer.h"
#include "world/scenery/ZuTDPS.h"

struct RecordingSound : ZuSoundManager {
    std::vector<float> steps;
    std::vector<float> jumpPowers;
    int lands = 0;
    int scores = 0;
    int deadHits = 0;
    int clicks = 0;
    void PlaySoundTDStep(float volume) override { steps.push_back(volume); }
    void PlaySoundTDLand() override { ++lands; }
    void PlaySoundTDJump(float power) override { jumpPowers.push_back(power); }
    void PlaySoundTDScore() override { ++scores; }
    void PlaySoundTDCharacterDeadCollision() override { ++deadHits; }
    void PlaySoundFX(const engine::AudioClip*, float) override { ++clicks; }
};

// The world root as far as the player is concerned.
struct PlayerRelayWorld : ZuTDContainer {
    static ZuTDUserContainer* User() { return ZuTDUserContainer::Instance; }
    void Create() override {}
    void StartHomeBeginState() override { User()->StartHomeBeginState(); }
    void StartHomeEndState() override {}
    void StartPlayBeginState() override { User()->StartPlayBeginState(); }
    void StartPlayDeadBeginState() override { User()->StartPlayDeadBeginState(); }
    void StartPlayEndState() override { User()->StartPlayEndState(); }
    void StartResultBeginState() override { User()->StartResultBeginState(); }
    void StartResultEndState() override {}
};

// The UI root as far as the play panel is concerned; its event system brings the touches.
struct PlayerRelayUI : ZuUIContainer {
    void Create() override {}
    void StartPlayBeginState() override { ZuUIPlayPanel::Instance->StartPlayBeginState(); }
    void StartPlayEndState() override { ZuUIPlayPanel::Instance->StartPlayEndState(); }
};

class PlayerWorld : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.02;

    void SetUp() override {
        BuildManagers();
        CreatePlayer();
    }

    void BuildManagers() {
        engine::EngineConfig cfg;
        cfg.assetsRoot = QB_TEST_ASSETS_DIR;
        cfg.seed = 11;
        e = std::make_unique<engine::Engine>(cfg);
        // The engine's own components come with it; the game's are added here.
        engine::ComponentRegistry& reg = e->componentRegistry();
        reg.Register<ZuTDUserContainer>();
        reg.Register<ZuTDCharacter>();
        reg.Register<ZuTDJumpDistanceBar>();
        reg.Register<ZuTDUserFootprint>();
        reg.Register<ZuTDPS>();
        reg.Register<ZuUIPlayPanel>();
        reg.Register<ZuUIPlayScreenBtn>();
        reg.Register<ZuUIPlayPauseContainer>();
        sound = &e->CreateObject("Sound").AddComponent<RecordingSound>();
        e->CreateObject("TD Container").AddComponent<PlayerRelayWorld>();
        uiRoot = &e->CreateObject("UI Container");
        uiRoot->AddComponent<engine::EventSystem>();
        uiRoot->AddComponent<PlayerRelayUI>();
        gm = &e->CreateObject("Game Manager").AddComponent<ZuGameManager>(platform::Platform{});
        data = ZuDataManager::Instance;
    }

    void CreatePlayer() {
        engine::GameObject* userObj = e->resources().Instantiate("Prefabs/TD/User Container");
        ASSERT_NE(userObj, nullptr);
        user = userObj->GetComponent<ZuTDUserContainer>();
        ASSERT_NE(user, nullptr);
        user->Create();
        cube = user->character();
        bar = user->jumpDistanceBar();
        footprint = user->footprint();
        ASSERT_NE(cube, nullptr);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(footprint, nullptr);
        engine::GameObject* panelObj = e->resources().Instantiate("Prefabs/UI/Play Panel", uiRoot);
        ASSERT_NE(panelObj, nullptr);
        panel = panelObj->GetComponent<ZuUIPlayPanel>();
        ASSERT_NE(panel, nullptr);
        panel->Create();
        btn = ZuUIPlayScreenBtn::Instance;
        pause = ZuUIPlayPauseContainer::Instance;
        ASSERT_NE(btn, nullptr);
        ASSERT_NE(pause, nullptr);
    }

    void TearDown() override { e.reset(); }

    void Tick(double dt = kFrame) { e->Tick(dt); }
    void Run(double seconds, double dt = kFrame) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i)
            e->Tick(dt);
    }
    // Frames of `dt` until the cube is back on the ground (at most `limit` seconds).
    double RunUntilLanded(double dt, double limit = 3.0) {
        double t = 0.0;
        while (cube->isJumping() && t < limit) {
            e->Tick(dt);
            t += dt;
        }
        return t;
    }

    void Press() { Queue(engine::PointerPhase::Down); }
    void Release() { Queue(engine::PointerPhase::Up); }
    void Exit() { Queue(engine::PointerPhase::Exit); }
    void Queue(engine::PointerPhase phase) {
        engine::PointerEvent ev;
        ev.phase = phase;
        e->input().QueuePointer(ev);
    }

    // From home into a play, as the player's tap would.
    void BeginPlay() {
        gm->StartHomeBeginState();
        gm->StartPlayBeginState();
    }

    std::unique_ptr<engine::Engine> e;
    engine::GameObject* uiRoot = nullptr;
    RecordingSound* sound = nullptr;
    ZuGameManager* gm = nullptr;
    ZuDataManager* data = nullptr;
    ZuTDUserContainer* user = nullptr;
    ZuTDCharacter* cube = nullptr;
    ZuTDJumpDistanceBar* bar = nullptr;
    ZuTDUserFootprint* footprint = nullptr;
    ZuUIPlayPanel* panel = nullptr;
    ZuUIPlayScreenBtn* btn = nullptr;
    ZuUIPlayPauseContainer* pause = nullptr;
};

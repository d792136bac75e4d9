// A small play world for the platform tests: the platform container built from its template
// under a game manager, a cube stand-in whose x the test sets (its object stays inactive, so
// it never rolls by itself), frame stepping and the trace read back.
#pragma once

#include "game/ZuGame.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/Platform.h"
#include "world/platform/ZuTDCoin.h"
#include "world/platform/ZuTDCoinContainer.h"
#include "world/platform/ZuTDObstacle.h"
#include "world/platform/ZuTDObstacleContainer.h"
#include "world/platform/ZuTDPlatformBrick.h"
#include "world/platform/ZuTDPlatformColumn.h"
#include "world/platform/ZuTDPlatformContainer.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDUserContainer.h"
#include "world/scenery/ZuTDPS.h"

namespace platform_kit {

// Notes what the world held when the coin sound was asked for.
struct FakeSound : ZuSoundManager {
    int coinSounds = 0;
    int coinsAtSound = -1;
    int64_t scoreAtSound = -1;
    void PlaySoundTDCoin() override {
        ++coinSounds;
        coinsAtSound = ZuDataManager::Instance->GetCurrCoin();
        scoreAtSound = ZuDataManager::Instance->GetCurrentScore();
    }
};

inline void RegisterPlatformComponents(engine::ComponentRegistry& r) {
    ZuGame::RegisterComponents(r);
}

inline engine::EngineConfig Config(uint64_t seed) {
    engine::EngineConfig c;
    c.assetsRoot = QB_TEST_ASSETS_DIR;
    c.seed = seed;
    return c;
}

class World {
  public:
    explicit World(uint64_t seed = 1) : e(Config(seed)) {
        e.log().Attach([this](engine::LogLevel level, std::string_view message) {
            if (level != engine::LogLevel::Info)
                problems.emplace_back(message);
        });
        RegisterPlatformComponents(e.componentRegistry());
        sound = &e.CreateObject("Sound").AddComponent<FakeSound>();
        e.CreateObject("Game Manager").AddComponent<ZuGameManager>(platform::Platform{});

        engine::GameObject& userObj = e.CreateObject("User Container");
        engine::GameObject& cubeObj = userObj.CreateChild("Character");
        cubeObj.SetActive(false);
        cubeObj.AddComponent<ZuTDCharacter>();
        userObj.AddComponent<ZuTDUserContainer>().Create();
        cube = ZuTDUserContainer::Instance->character();
        // The stand-in lacks the player's other children; only the platform's words count.
        problems.clear();

        e.resources().Instantiate("Prefabs/TD/Platform Container");
        platform = ZuTDPlatformContainer::Instance;
        platform->Create();
        wall = ZuTDObstacleContainer::Instance;
        coins = ZuTDCoinContainer::Instance;
    }

    ~World() { trace.reset(); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void SetState(ZuGameState s) { ZuGameManager::Instance->currGameState = s; }
    void SetCubeX(float x) { cube->transform().SetPosition({x, 0.5f, 0.0f}); }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i)
            e.Tick(dt);
    }
    void Seconds(double s, double dt = 0.02) { Frames(static_cast<int>(std::lround(s / dt)), dt); }

    ZuTDPlatformColumn* Leftmost() const {
        return platform->arrPlatformColumn[platform->leftmostColIndex];
    }
    ZuTDPlatformColumn* Rightmost() const {
        return platform->arrPlatformColumn[platform->rightmostColIndex];
    }
    // Lays the row out and keeps the cube far ahead, so every frame of play recycles one column.
    void StartRecycling() {
        platform->StartHomeBeginState();
        SetState(ZuGameState::Play);
        SetCubeX(100000.0f);
    }

    void CaptureTrace() { trace = std::make_unique<TraceCapture>(e); }
    std::vector<nlohmann::json> Events(const std::string& kind) {
        if (!trace)
            return {};
        return trace->Events(kind);
    }

    engine::Engine e;
    std::vector<std::string> problems;
    FakeSound* sound = nullptr;
    ZuTDCharacter* cube = nullptr;
    ZuTDPlatformContainer* platform = nullptr;
    ZuTDObstacleContainer* wall = nullptr;
    ZuTDCoinContainer* coins = nullptr;
    std::unique_ptr<TraceCapture> trace;
};

}  // namespace platform_kit

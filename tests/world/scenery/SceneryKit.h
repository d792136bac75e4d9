// Small helpers shared by the scenery tests: a fresh engine with the classes these tests
// build from templates, frame stepping on a fixed real delta, and the trace read back.
#pragma once

#include "support/TraceCapture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/TextLabel.h"
#include "world/scenery/ZuTDBgPS.h"
#include "world/scenery/ZuTDBgPSContainer.h"
#include "world/scenery/ZuTDCamera.h"
#include "world/scenery/ZuTDCanvas.h"
#include "world/scenery/ZuTDCanvasPlayCurrScore.h"
#include "world/scenery/ZuTDContainer.h"
#include "world/scenery/ZuTDPS.h"

namespace scenery_kit {

inline engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.assetsRoot = QB_TEST_ASSETS_DIR;
    return c;
}

// The scenery's own classes (the engine brings its cameras, particles and labels).
inline void RegisterSceneryComponents(engine::ComponentRegistry& r) {
    r.Register<ZuTDContainer>();
    r.Register<ZuTDCamera>();
    r.Register<ZuTDBgPSContainer>();
    r.Register<ZuTDBgPS>();
    r.Register<ZuTDCanvas>();
    r.Register<ZuTDCanvasPlayCurrScore>();
    r.Register<ZuTDPS>();
}

// Runs frames of `dt` real seconds until `seconds` have passed.
inline void Run(engine::Engine& e, double seconds, double dt = 0.02) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i)
        e.Tick(dt);
}

}  // namespace scenery_kit

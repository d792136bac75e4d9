// GameTime: the engine's clocks for one frame. Game time is scaled by timeScale (0 stops it);
// real time always runs. Both are sampled once per frame, before any component runs, so every
// reader in a frame sees the same values. Logic reads time only from here and DeviceClock.
#pragma once

#include <cstdint>

namespace engine {

struct GameTime {
    double time = 0.0;          // game seconds since start (scaled)
    double unscaledTime = 0.0;  // real seconds since start
    // Real seconds with each frame's step capped at maximumDeltaTime, as game time is: the
    // game's own pace, unscaled. Timed input follows it, so a slowly drawn frame does not let
    // a script run ahead of the game. Equal to unscaledTime while frames keep up.
    double steadyTime = 0.0;
    double deltaTime = 0.0;          // game seconds of this frame
    double unscaledDeltaTime = 0.0;  // real seconds of this frame
    double timeScale = 1.0;
    double fixedDeltaTime = 1.0;  // physics step, in game seconds
    double fixedTime = 0.0;       // game time of the last physics step
    int64_t frameCount = 0;
    int targetFrameRate = 50;
    // A long stall (a debugger, a suspended process) is not replayed in one jump.
    double maximumDeltaTime = 1.0 / 3.0;

    // The duration of one frame at the target rate: exactly what a headless frame advances.
    double TargetFrameDuration() const {
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    }
};

}  // namespace engine

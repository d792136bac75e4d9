// DeviceInfo: what the game may ask about the machine it runs on. The desktop backend fills
// it from the system; headless runs take it from settings so that runs are reproducible.
#pragma once

#include <string>

namespace engine {

// Pixels along each edge of the screen that system bars, notches or rounded corners may cover;
// the 3D picture goes under them, the screen UI stays inside.
struct ScreenInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct DeviceInfo {
    // The game's picture in pixels (the window's drawable area, the whole screen on a phone).
    int screenWidth = 1080;
    int screenHeight = 1920;
    ScreenInsets safeInsets;
    float dpi = 440.0f;
    int systemMemoryMB = 4096;
    int processorCount = 8;
    int graphicsMemoryMB = 1024;
    std::string graphicsApi = "none";
};

// The engine policy the game sets at start-up.
struct EnginePolicy {
    int vSyncCount = 1;
    bool neverSleep = false;
    float gravityX = 0.0f;
    float gravityY = -9.81f;
    float gravityZ = 0.0f;
};

}  // namespace engine

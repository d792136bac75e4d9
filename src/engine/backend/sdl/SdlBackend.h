// SdlBackend: the desktop backend on SDL2 with an OpenGL ES 3.0 context. The window is
// portrait and resizable, and the picture fills it at any shape (see Canvas). Mouse and touch
// become pointer events; the space bar and a gamepad's south button hold the play area at the
// canvas centre; Escape, the Android back key and a gamepad's back button are the back key;
// F11 toggles full screen. Losing focus or being minimised pauses the app; coming back
// resumes it. Moves of a held pointer are sent too. Every SDL call of the game is in this
// folder.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/FingerSlots.h"
#include "engine/input/Input.h"

namespace engine {

class GlRenderer;

class SdlBackend : public Backend {
  public:
    SdlBackend();
    ~SdlBackend() override;

    bool Open(const WindowConfig& config, std::string* error) override;
    void PollEvents(Engine& engine) override;
    bool closeRequested() const override { return closeRequested_; }
    bool hidden() const override { return minimized_; }
    void Present() override;

    WindowMetrics metrics() const override;
    void FillDeviceInfo(DeviceInfo& device) const override;
    void SetFullscreen(bool on) override;
    bool fullscreen() const override { return fullscreen_; }
    void SetVSync(bool on) override;
    void SetScreenSaverAllowed(bool allowed) override;

    double Now() const override;
    void SleepUntil(double t) override;
    double ProcessCpuSeconds() const override;

    Renderer* renderer() override;

  private:
    // Pointer ids: the mouse, the keyboard's and the gamepad's hold, then fingers.
    static constexpr int kMouseId = 0;
    static constexpr int kKeyHoldId = 20;
    static constexpr int kPadHoldId = 21;
    static constexpr int kFirstFingerId = 1;
    static constexpr int kMaxFingers = 10;

    bool CreateWindowAndContext(const WindowConfig& config, std::string* error);
    void HandleWindowEvent(Engine& engine, const SDL_WindowEvent& e);
    void HandleKey(Engine& engine, const SDL_KeyboardEvent& e);
    void QueuePointer(Engine& engine, PointerPhase phase, int id, float px, float py);
    void QueueCentre(Engine& engine, PointerPhase phase, int id);
    void UpdatePause(Engine& engine);

    std::chrono::steady_clock::time_point start_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    bool sdlStarted_ = false;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool backgrounded_ = false;
    bool paused_ = false;
    bool mouseDown_ = false;
    bool keyHold_ = false;
    bool padHold_ = false;
    int vsync_ = -1;
    FingerSlots<SDL_FingerID, kMaxFingers> fingers_;
};

}  // namespace engine

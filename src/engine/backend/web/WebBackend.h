// WebBackend: the browser backend on Emscripten's HTML5 API with a WebGL2 context on the page's
// canvas. The canvas fills the page, under the notch and system bars too (the page asks for
// viewport-fit=cover); the screen UI keeps to the safe area the browser reports. Touches
// and the mouse become pointer events (a handled touch is not also sent as a mouse click);
// the space bar holds the play area at the canvas centre; Escape is the back key; the page
// being hidden pauses the app and showing it again resumes it. The first pointer-down also
// resumes the page's audio, which browsers keep suspended until the player touches the page.
// Events arrive from the browser between frames; they wait in a fixed queue until PollEvents.
#pragma once

#include <emscripten/html5.h>

#include <array>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/FingerSlots.h"
#include "engine/input/Input.h"

namespace engine {

class GlRenderer;

class WebBackend : public Backend {
  public:
    WebBackend();
    ~WebBackend() override;

    bool Open(const WindowConfig& config, std::string* error) override;
    void PollEvents(Engine& engine) override;
    bool closeRequested() const override { return false; }
    bool hidden() const override { return hidden_; }
    void Present() override {}  // the browser presents when the frame's callback returns

    WindowMetrics metrics() const override;
    void FillDeviceInfo(DeviceInfo& device) const override;
    void SetFullscreen(bool on) override;
    bool fullscreen() const override { return false; }
    void SetVSync(bool) override {}               // the browser paces frames itself
    void SetScreenSaverAllowed(bool) override {}  // pages cannot hold the screen awake here

    double Now() const override;
    void SleepUntil(double) override {}  // never blocks: the browser calls each frame
    double ProcessCpuSeconds() const override { return Now(); }

    Renderer* renderer() override;

  private:
    static constexpr int kMouseId = 0;
    static constexpr int kKeyHoldId = 20;
    static constexpr int kFirstFingerId = 1;
    static constexpr int kMaxFingers = 10;
    static constexpr int kQueueSize = 64;

    struct Pending {
        PointerPhase phase;
        int id;
        float cssX;  // CSS pixels from the canvas's top left
        float cssY;
        bool centre;
    };

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* e, void* self);

    void Push(PointerPhase phase, int id, float cssX, float cssY, bool centre = false);
    void FitCanvas();
    ScreenInsets safeInsets() const override { return safeInsets_; }
    void UnlockAudio();

    double start_ = 0.0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
    std::array<Pending, kQueueSize> queue_{};
    int queued_ = 0;
    bool backPending_ = false;
    bool hidden_ = false;
    bool pausedSent_ = false;
    bool mouseDown_ = false;
    bool keyHold_ = false;
    bool audioUnlocked_ = false;
    int cssWidth_ = 0;
    int cssHeight_ = 0;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    double pixelRatio_ = 1.0;
    ScreenInsets safeInsets_;  // device pixels, from the page's safe-area-inset values
    FingerSlots<int, kMaxFingers> fingers_;
};

}  // namespace engine

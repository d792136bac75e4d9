// Backend: the window system as the game loop sees it. It opens a window with a GPU context,
// turns the system's events into engine input (pointer down/up/exit in canvas units, see
// Canvas; the back key), app pause and resume, presents frames and paces them by
// sleeping. It is the one place that reads the system's monotonic clock. Implementations keep
// every call into their window library behind this interface (desktop: sdl/SdlBackend).
#pragma once

#include <memory>
#include <string>

#include "engine/core/DeviceInfo.h"

namespace engine {

class Engine;
class Renderer;

struct WindowConfig {
    int width = 540;  // window size in screen points; portrait 9:16
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    std::string title = "Quillbop";
};

struct WindowMetrics {
    int windowWidth = 0;  // screen points
    int windowHeight = 0;
    int drawableWidth = 0;  // pixels (larger than the points on HiDPI screens)
    int drawableHeight = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Opens the window, its GPU context and the renderer; false with `error` set otherwise.
    virtual bool Open(const WindowConfig& config, std::string* error) = 0;
    // Hands the events since the last call to the engine: input into engine.input(), focus
    // loss or minimising as engine.SetApplicationPaused(true), coming back as false.
    virtual void PollEvents(Engine& engine) = 0;
    // The window was closed (or the system asked the app to quit).
    virtual bool closeRequested() const = 0;
    // Nothing of the window is visible (minimised); drawing can be skipped.
    virtual bool hidden() const = 0;
    virtual void Present() = 0;

    virtual WindowMetrics metrics() const = 0;
    // The screen as the game may ask about it: size in pixels, dots per inch, GPU.
    virtual void FillDeviceInfo(DeviceInfo& device) const = 0;
    // Pixels along the edges that the system may cover (notches, system bars); none on a
    // desktop window.
    virtual ScreenInsets safeInsets() const { return {}; }
    virtual void SetFullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    virtual void SetVSync(bool on) = 0;
    virtual void SetScreenSaverAllowed(bool allowed) = 0;

    // Monotonic seconds since the backend was made.
    virtual double Now() const = 0;
    // Sleeps (never spins) until Now() reaches `t`; returns at once when it has.
    virtual void SleepUntil(double t) = 0;
    // CPU seconds used by the whole process so far.
    virtual double ProcessCpuSeconds() const = 0;

    // The renderer of the window's context; nullptr before Open succeeds.
    virtual Renderer* renderer() = 0;
};

}  // namespace engine

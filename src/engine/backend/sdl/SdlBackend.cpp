/*
 * Runs the game's window on SDL: it creates the window and its OpenGL ES context, turns system
 * events into pointer, back-key and pause calls on the engine, and supplies timing and device
 * facts. Open must succeed before anything is drawn; after that, PollEvents drains the queue and
 * passes each event to a handler. Mouse, fingers, space bar and gamepad all end as pointer events
 * in canvas units, each source under its own pointer id. Small held-state flags keep presses and
 * releases paired, and several system states fold into one pause signal.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <time.h>

#include <thread>

#include "engine/backend/DesktopBackend.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Makes the object only; no window exists and SDL is not started until Open is called.
std::unique_ptr<Backend> CreateDesktopBackend() {
    return std::make_unique<SdlBackend>();
}

// The moment of construction is time zero for both Now and SleepUntil.
SdlBackend::SdlBackend() : start_(std::chrono::steady_clock::now()) {}

// Undoes Open in reverse order. Each step checks its own member, so an Open that stopped halfway
// is cleaned up here as well.
SdlBackend::~SdlBackend() {
    // GPU objects go while their context is still current.
    renderer_.reset();
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (sdlStarted_)
        SDL_Quit();
}

// Each failure returns at once with what was already created left in the members; the destructor
// releases it. The renderer is only constructed here, so its Init is still the caller's to run.
bool SdlBackend::Open(const WindowConfig& config, std::string* error) {
    // On X11 SDL takes the ES 3.0 context from GLX where GLX can make one and from EGL where it
    // cannot (Wayland is always EGL). GLX is preferred: with a software rasteriser its buffer
    // swap hands the picture over in shared memory, where Mesa's EGL writes every frame's
    // pixels through the X socket (3 ms of a 540x960 frame). SDL_VIDEO_X11_FORCE_EGL=1 in the
    // environment still forces EGL.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With both hints off SDL makes no mouse events from touches and no touches from the mouse, so
    // one press is not reported twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Makes Android deliver its back button as the SDLK_AC_BACK key, which HandleKey turns into a
    // back event.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    // Gamepads are optional: without them the keyboard and the mouse still play.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // These attributes have to be set before the window is created, because SDL picks the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // High-DPI drawing lets the drawable have more pixels than the window has points, which is why
    // mouse positions are scaled before they are queued.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int w = config.width, h = config.height;
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Opened at the display's size: where no window manager makes it full screen (a bare X
        // server, a kiosk), the window still covers the screen and its picture with it.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            x = y = 0;
            w = mode.w;
            h = mode.h;
        }
    }
    window_ = SDL_CreateWindow(config.title.c_str(), x, y, w, h, flags);
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // The smallest size keeps the 9:16 shape: 90 x 160.
    SDL_SetWindowMinimumSize(window_, 90, 160);
    fullscreen_ = config.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        *error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    // The swap interval belongs to the current context, so the context is made current before
    // SetVSync.
    SDL_GL_MakeCurrent(window_, context_);
    SetVSync(false);
    renderer_ = std::make_unique<GlRenderer>();
    return true;
}

Renderer* SdlBackend::renderer() {
    return renderer_.get();
}

// Stays all zeros while there is no window; callers that divide by a size test it first.
WindowMetrics SdlBackend::metrics() const {
    WindowMetrics m;
    if (!window_)
        return m;
    SDL_GetWindowSize(window_, &m.windowWidth, &m.windowHeight);
    SDL_GL_GetDrawableSize(window_, &m.drawableWidth, &m.drawableHeight);
    return m;
}

void SdlBackend::FillDeviceInfo(DeviceInfo& device) const {
    // SDL returns a negative index when it cannot tell the display, and max turns that into
    // display 0.
    const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    // The game's screen is the window's picture, not the display it sits on.
    const WindowMetrics m = metrics();
    if (m.drawableWidth > 0 && m.drawableHeight > 0) {
        device.screenWidth = m.drawableWidth;
        device.screenHeight = m.drawableHeight;
    }
    device.safeInsets = {};
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
        device.dpi = ddpi;
    else
        device.dpi = 96.0f;  // what desktops assume when the screen does not say
    device.systemMemoryMB = SDL_GetSystemRAM();
    device.processorCount = SDL_GetCPUCount();
    if (renderer_)
        device.graphicsApi = renderer_->apiName();
}

// fullscreen_ changes only when SDL reports success, so a refused switch can be asked for again.
void SdlBackend::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_)
        return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

// Remembers the last interval asked for, so repeating the same setting does not reach the driver.
void SdlBackend::SetVSync(bool on) {
    const int want = on ? 1 : 0;
    if (want == vsync_)
        return;
    SDL_GL_SetSwapInterval(want);
    vsync_ = want;
}

void SdlBackend::SetScreenSaverAllowed(bool allowed) {
    // Compares with SDL's own state rather than a stored copy, so there is no second flag to keep
    // in step.
    if (allowed == static_cast<bool>(SDL_IsScreenSaverEnabled()))
        return;
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

double SdlBackend::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SdlBackend::SleepUntil(double t) {
    const auto until = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(t));
    if (until > std::chrono::steady_clock::now())
        std::this_thread::sleep_until(until);
}

double SdlBackend::ProcessCpuSeconds() const {
    timespec ts{};
    // This clock adds up the CPU time of all the process's threads, so two threads busy for one
    // second count as about two.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SdlBackend::Present() {
    SDL_GL_SwapWindow(window_);
}

// Takes px and py in drawable pixels from the top left, so callers must scale window points first.
// In a drawable 960 high, py = 100 becomes 860 from the bottom before the canvas mapping.
void SdlBackend::QueuePointer(Engine& engine, PointerPhase phase, int id, float px, float py) {
    const WindowMetrics m = metrics();
    PointerEvent e;
    e.phase = phase;
    e.pointerId = id;
    // Window pixels count from the top; the canvas from the bottom.
    e.position = Canvas::Fit(m.drawableWidth, m.drawableHeight)
                     .ToCanvas({px, static_cast<float>(m.drawableHeight) - py});
    engine.input().QueuePointer(e);
}

// A key or button has no position of its own, so its press and its release are both placed at the
// middle of the canvas.
void SdlBackend::QueueCentre(Engine& engine, PointerPhase phase, int id) {
    PointerEvent e;
    e.phase = phase;
    e.pointerId = id;
    const WindowMetrics m = metrics();
    e.position = Canvas::Fit(m.drawableWidth, m.drawableHeight).center();
    engine.input().QueuePointer(e);
}

// Any one of the three causes pauses, and all must clear before play resumes. Minimising may bring
// both a lost focus and a minimised event; the engine hears of one pause, since only changes of
// the combined state are passed on.
void SdlBackend::UpdatePause(Engine& engine) {
    const bool paused = !focused_ || minimized_ || backgrounded_;
    if (paused == paused_)
        return;
    paused_ = paused;
    engine.SetApplicationPaused(paused);
}

void SdlBackend::HandleWindowEvent(Engine& engine, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // A press that leaves the window is a finger sliding off the screen.
            if (mouseDown_) {
                // The leave event carries no coordinates, so the pointer's last known position is
                // asked for.
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const WindowMetrics m = metrics();
                const float sx = m.windowWidth > 0 ? static_cast<float>(m.drawableWidth) /
                                                         static_cast<float>(m.windowWidth)
                                                   : 1.0f;
                QueuePointer(engine, PointerPhase::Exit, kMouseId, static_cast<float>(x) * sx,
                             static_cast<float>(y) * sx);
            }
            break;
        default:
            break;
    }
    // Runs after every window event, which costs little because an unchanged state returns early.
    UpdatePause(engine);
}

void SdlBackend::HandleKey(Engine& engine, const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    switch (e.keysym.sym) {
        case SDLK_SPACE:
            // A held key sends repeated key-downs, which must not become new presses. The
            // comparison with keyHold_ also drops a release that had no press before it.
            if (e.repeat || down == keyHold_)
                return;
            keyHold_ = down;
            QueueCentre(engine, down ? PointerPhase::Down : PointerPhase::Up, kKeyHoldId);
            return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // Back acts on release, so holding the key down, with all its repeats, gives a single
            // back event.
            if (!down)
                engine.input().QueueBackKeyUp();
            return;
        case SDLK_F11:
            // Without the repeat test, holding F11 would flip the window in and out of full
            // screen.
            if (down && !e.repeat)
                SetFullscreen(!fullscreen_);
            return;
        default:
            return;
    }
}

// Empties the whole queue in one call, so the engine receives everything that has arrived, in its
// original order.
void SdlBackend::PollEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                // Only a flag is set, so events queued behind the quit are still handled in this
                // pass.
                closeRequested_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                backgrounded_ = true;
                UpdatePause(engine);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                backgrounded_ = false;
                UpdatePause(engine);
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(engine, e.window);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKey(engine, e.key);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Mouse events that SDL derives from touches are dropped, since the finger cases
                // report those themselves; buttons other than the left are ignored.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const WindowMetrics m = metrics();
                // Mouse positions come in window points. A window 540 points wide with a
                // 1080-pixel drawable gives a factor of 2, so x = 100 becomes 200. The factor
                // falls back to 1 for a zero size, to avoid dividing by it.
                const float sx = m.windowWidth > 0 ? static_cast<float>(m.drawableWidth) /
                                                         static_cast<float>(m.windowWidth)
                                                   : 1.0f;
                const float sy = m.windowHeight > 0 ? static_cast<float>(m.drawableHeight) /
                                                          static_cast<float>(m.windowHeight)
                                                    : 1.0f;
                const float px = static_cast<float>(e.button.x) * sx;
                const float py = static_cast<float>(e.button.y) * sy;
                if (down) {
                    // A second down while the button is held is ignored, and an up counts only
                    // after a down, so the engine sees matched pairs.
                    if (mouseDown_)
                        break;
                    mouseDown_ = true;
                    QueuePointer(engine, PointerPhase::Down, kMouseId, px, py);
                } else if (mouseDown_) {
                    mouseDown_ = false;
                    QueuePointer(engine, PointerPhase::Up, kMouseId, px, py);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                // Drags are told from taps by these; only while the button is held.
                if (!mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                const WindowMetrics m = metrics();
                const float sx = m.windowWidth > 0 ? static_cast<float>(m.drawableWidth) /
                                                         static_cast<float>(m.windowWidth)
                                                   : 1.0f;
                const float sy = m.windowHeight > 0 ? static_cast<float>(m.drawableHeight) /
                                                          static_cast<float>(m.windowHeight)
                                                    : 1.0f;
                QueuePointer(engine, PointerPhase::Move, kMouseId,
                             static_cast<float>(e.motion.x) * sx,
                             static_cast<float>(e.motion.y) * sy);
                break;
            }
            case SDL_FINGERMOTION: {
                // Motion never claims a slot: a finger whose press got none stays ignored until it
                // is lifted and pressed again.
                const int slot = fingers_.Find(e.tfinger.fingerId, false);
                if (slot < 0)
                    break;
                const WindowMetrics m = metrics();
                // SDL gives finger positions as fractions of the window, so they are multiplied by
                // the drawable size directly: 0.5 of 1080 pixels is 540.
                QueuePointer(engine, PointerPhase::Move, kFirstFingerId + slot,
                             e.tfinger.x * static_cast<float>(m.drawableWidth),
                             e.tfinger.y * static_cast<float>(m.drawableHeight));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                const bool down = e.type == SDL_FINGERDOWN;
                // Only a press may take a free slot. A release must find the one its press took,
                // and is dropped if there was none.
                const int slot = fingers_.Find(e.tfinger.fingerId, down);
                if (slot < 0)
                    break;
                const WindowMetrics m = metrics();
                const float px = e.tfinger.x * static_cast<float>(m.drawableWidth);
                const float py = e.tfinger.y * static_cast<float>(m.drawableHeight);
                QueuePointer(engine, down ? PointerPhase::Down : PointerPhase::Up,
                             kFirstFingerId + slot, px, py);
                // Frees the slot for a later finger; without this every slot would soon be taken
                // and new touches would be ignored.
                if (!down)
                    fingers_.Release(slot);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // SDL sends button events only for controllers that have been opened. Here `which`
                // is a device index, whereas in the removal event it is an instance id, hence the
                // lookup there.
                SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                    SDL_GameControllerClose(pad);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                // padHold_ lets through only real changes, so with two pads connected a second A
                // press during a hold adds no further Down.
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A && down != padHold_) {
                    padHold_ = down;
                    QueueCentre(engine, down ? PointerPhase::Down : PointerPhase::Up, kPadHoldId);
                } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && !down) {
                    // As with the keyboard, back is sent on release, once for each press.
                    engine.input().QueueBackKeyUp();
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine

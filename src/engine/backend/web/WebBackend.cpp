/*
 * Browser callbacks record input, page visibility and size between frames, and PollEvents later
 * hands them to the engine in one batch, so no engine code runs inside a callback. Open has to
 * succeed first: it creates the GL context, registers the callbacks with this object as their user
 * data, then builds the renderer. FitCanvas stores the sizes, pixel ratio and insets that the
 * metrics, the device info and the pointer conversion all read. Pointer positions stay in CSS
 * pixels until they are polled.
 */
#include "engine/backend/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/DeviceInfo.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
constexpr const char* kCanvas = "#canvas";
}

WebBackend::WebBackend() : start_(emscripten_get_now()) {}

WebBackend::~WebBackend() {
    // The callbacks hold a raw pointer to this object, so they are removed before anything is
    // freed; an event arriving later would otherwise use a dead backend.
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseleave_callback(kCanvas, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    renderer_.reset();  // its GL objects go while the context still exists
    // The handle is 0 before Open and not positive after a failed creation, so there is nothing to
    // destroy in either case.
    if (context_ > 0)
        emscripten_webgl_destroy_context(context_);
}

bool WebBackend::Open(const WindowConfig&, std::string* error) {
    // Sizing comes first so that the context starts with a drawing buffer of the right size.
    FitCanvas();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // Version 2 is WebGL2, whose feature set follows OpenGL ES 3.0.
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // With no alpha channel the page behind cannot show through pixels drawn with low alpha.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // screenshots read the last frame back
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    // Failure returns before any callback is registered, and renderer() stays null.
    if (context_ <= 0) {
        *error = "this browser cannot create a WebGL2 context";
        return false;
    }
    // GL calls go to the current context, so this precedes the renderer's creation.
    emscripten_webgl_make_context_current(context_);

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebBackend::OnMouse);
    // A release anywhere on the page ends a press that began on the canvas.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    &WebBackend::OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                    &WebBackend::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                  &WebBackend::OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebBackend::OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                   &WebBackend::OnResize);
    // The visibility callback reports changes only. A page opened in a background tab must be
    // asked once, and the first PollEvents then sends the pause.
    EmscriptenVisibilityChangeEvent v;
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = v.hidden != 0;
    renderer_ = std::make_unique<GlRenderer>();
    return true;
}

Renderer* WebBackend::renderer() {
    return renderer_.get();
}

void WebBackend::FitCanvas() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    // A page zoomed out to a ratio of 0.8 still gets one canvas pixel per CSS pixel.
    pixelRatio_ = std::max(1.0, emscripten_get_device_pixel_ratio());
    cssWidth_ = std::max(1, static_cast<int>(w));
    cssHeight_ = std::max(1, static_cast<int>(h));
    // Pixels are computed from the unrounded CSS size: 390.5 wide at ratio 3 gives lround(1171.5)
    // = 1172, while cssWidth_ truncates to 390. The minimum of 1 keeps a collapsed canvas from
    // having a zero dimension.
    pixelWidth_ = std::max(1, static_cast<int>(std::lround(w * pixelRatio_)));
    pixelHeight_ = std::max(1, static_cast<int>(std::lround(h * pixelRatio_)));
    emscripten_set_canvas_element_size(kCanvas, pixelWidth_, pixelHeight_);
    // The safe area's insets in CSS pixels, read through a hidden probe element padded by the
    // page's env(safe-area-inset-*) values (0 where the browser has none). The script has no
    // commas: the macro would split it.
    const auto inset = [this](int side) {
        // The side becomes $0 in the script: 0 left, 1 top, 2 right, anything else bottom. The
        // probe is created on the first call and found by its id afterwards.
        const double css = EM_ASM_DOUBLE(
            {
                var probe = document.getElementById('qb-safe-area');
                if (!probe) {
                    probe = document.createElement('div');
                    probe.id = 'qb-safe-area';
                    probe.style.cssText =
                        'position:fixed;visibility:hidden;pointer-events:none;' +
                        'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
                        'env(safe-area-inset-bottom) env(safe-area-inset-left)';
                    document.body.appendChild(probe);
                }
                var style = getComputedStyle(probe);
                var css = $0 == 0   ? style.paddingLeft
                          : $0 == 1 ? style.paddingTop
                          : $0 == 2 ? style.paddingRight
                                    : style.paddingBottom;
                return parseFloat(css) || 0;
            },
            side);
        // The script returns CSS pixels, with the unit cut off by parseFloat: "47px" at ratio 3
        // becomes 141 device pixels.
        return std::max(0, static_cast<int>(std::lround(css * pixelRatio_)));
    };
    // The order must match the fields of ScreenInsets: left, top, right, bottom.
    safeInsets_ = {inset(0), inset(1), inset(2), inset(3)};
}

WindowMetrics WebBackend::metrics() const {
    WindowMetrics m;
    m.windowWidth = cssWidth_;
    m.windowHeight = cssHeight_;
    m.drawableWidth = pixelWidth_;
    m.drawableHeight = pixelHeight_;
    return m;
}

void WebBackend::FillDeviceInfo(DeviceInfo& device) const {
    // The screen is the canvas in device pixels, as of the last FitCanvas.
    device.screenWidth = pixelWidth_;
    device.screenHeight = pixelHeight_;
    device.safeInsets = safeInsets_;
    // CSS pixels are 1/96 inch by definition; the device pixel ratio scales them.
    device.dpi = static_cast<float>(96.0 * pixelRatio_);
    // The browser reports gigabytes, so 8 becomes 8192; where it reports nothing, 4 is assumed.
    device.systemMemoryMB = EM_ASM_INT({ return (navigator.deviceMemory || 4) * 1024; });
    device.processorCount = EM_ASM_INT({ return navigator.hardwareConcurrency || 4; });
    if (renderer_)
        device.graphicsApi = renderer_->apiName();
}

void WebBackend::SetFullscreen(bool on) {
    if (on)
        emscripten_request_fullscreen(kCanvas, EM_FALSE);
    else
        emscripten_exit_fullscreen();
}

double WebBackend::Now() const {
    // The browser's clock is in milliseconds, so 2500 after construction reads as 2.5 seconds.
    return (emscripten_get_now() - start_) / 1000.0;
}

void WebBackend::Push(PointerPhase phase, int id, float cssX, float cssY, bool centre) {
    if (queued_ >= kQueueSize)
        return;  // a flood of moves between two frames: the newest are dropped, never memory
    // Entries keep their arrival order, so a Down is replayed before its Moves and Up.
    queue_[queued_++] = Pending{phase, id, cssX, cssY, centre};
}

void WebBackend::UnlockAudio() {
    if (audioUnlocked_)
        return;
    // Callers are input handlers because browsers tie resuming audio to a user gesture; the flag
    // limits the script to one run.
    audioUnlocked_ = true;
    // OpenAL's contexts live on Web Audio contexts that start suspended until a gesture.
    // clang-format off
    EM_ASM({
        if (typeof AL !== 'undefined' && AL.contexts) {
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (c && c.audioCtx && c.audioCtx.state === 'suspended')
                    c.audioCtx.resume();
            }
        }
    });
    // clang-format on
}

EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* b = static_cast<WebBackend*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change, which would otherwise be sent again.
        if (!t.isChanged)
            continue;
        const float x = static_cast<float>(t.targetX);
        const float y = static_cast<float>(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            const int slot = b->fingers_.Find(t.identifier, true);
            // Slots map the browser's arbitrary identifiers to small pointer ids: slot 2 becomes
            // id 3, clear of the mouse's 0 and the space bar's 20. A finger without a slot sends
            // nothing.
            if (slot >= 0)
                b->Push(PointerPhase::Down, kFirstFingerId + slot, x, y);
            b->UnlockAudio();
        } else {
            const int slot = b->fingers_.Find(t.identifier, false);
            if (slot < 0)
                continue;
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                b->Push(PointerPhase::Move, kFirstFingerId + slot, x, y);
            } else {
                b->Push(
                    type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? PointerPhase::Exit : PointerPhase::Up,
                    kFirstFingerId + slot, x, y);
                // The slot is freed only after its last event is queued, so a later finger can
                // reuse the id.
                b->fingers_.Release(slot);
            }
        }
    }
    // Handled: the browser must not turn the touch into a mouse click as well.
    return EM_TRUE;
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* b = static_cast<WebBackend*>(self);
    // Only the main button presses. Moves and leaves pass whatever their button field says, as
    // they report no button change.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE && type != EMSCRIPTEN_EVENT_MOUSELEAVE)
        return EM_FALSE;
    const float x = static_cast<float>(e->targetX);
    const float y = static_cast<float>(e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // The flag pairs each Down with one Up or Exit, so a release after leaving the canvas,
            // or after a press elsewhere on the page, sends nothing.
            if (!b->mouseDown_) {
                b->mouseDown_ = true;
                b->Push(PointerPhase::Down, kMouseId, x, y);
            }
            b->UnlockAudio();
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (b->mouseDown_) {
                b->mouseDown_ = false;
                b->Push(PointerPhase::Up, kMouseId, x, y);
            }
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (b->mouseDown_)
                b->Push(PointerPhase::Move, kMouseId, x, y);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // A press that leaves the canvas is a finger sliding off the screen.
            if (b->mouseDown_) {
                b->mouseDown_ = false;
                b->Push(PointerPhase::Exit, kMouseId, x, y);
            }
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto* b = static_cast<WebBackend*>(self);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (std::strcmp(e->code, "Space") == 0) {
        // Key repeat and a release without a press are ignored. The zero coordinates are unused,
        // since the last argument asks for the canvas centre.
        if (!e->repeat && down != b->keyHold_) {
            b->keyHold_ = down;
            b->Push(down ? PointerPhase::Down : PointerPhase::Up, kKeyHoldId, 0.0f, 0.0f, true);
            if (down)
                b->UnlockAudio();
        }
        // Claiming the key keeps the browser from scrolling the page.
        return EM_TRUE;
    }
    if (std::strcmp(e->code, "Escape") == 0 || std::strcmp(e->key, "GoBack") == 0 ||
        std::strcmp(e->key, "BrowserBack") == 0) {
        // Back acts on release, and several releases before one poll count once.
        if (!down)
            b->backPending_ = true;
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    // Only the flag changes here, so hiding and showing the page between two polls sends no pause.
    static_cast<WebBackend*>(self)->hidden_ = e->hidden != 0;
    return EM_TRUE;
}

EM_BOOL WebBackend::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebBackend*>(self)->FitCanvas();
    return EM_FALSE;
}

void WebBackend::PollEvents(Engine& engine) {
    // The pause state goes out before the queued input, and only when it differs from the last one
    // sent.
    if (pausedSent_ != hidden_) {
        pausedSent_ = hidden_;
        engine.SetApplicationPaused(hidden_);
    }
    const CanvasFit fit = Canvas::Fit(pixelWidth_, pixelHeight_, safeInsets_);
    for (int i = 0; i < queued_; ++i) {
        const Pending& p = queue_[i];
        PointerEvent e;
        e.phase = p.phase;
        e.pointerId = p.id;
        // For example, at ratio 2 and a pixel height of 1600, a press at CSS (100, 50) becomes
        // (200, 1500) before the fit maps it to the canvas.
        if (p.centre) {
            e.position = fit.center();
        } else {
            // Page pixels count from the top; the canvas from the bottom.
            e.position = fit.ToCanvas(
                {p.cssX * static_cast<float>(pixelRatio_),
                 static_cast<float>(pixelHeight_) - p.cssY * static_cast<float>(pixelRatio_)});
        }
        engine.input().QueuePointer(e);
    }
    queued_ = 0;
    if (backPending_) {
        backPending_ = false;
        engine.input().QueueBackKeyUp();
    }
}

}  // namespace engine

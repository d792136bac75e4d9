// Quillbop's entry point in the browser: the page's address gives the options, the save files
// live in the browser's IndexedDB (loaded before the game starts, written back after every
// save and when the page is hidden; a failed write is tried again, and saves that could not
// be read are never written over), and the browser calls one frame at a time at the game's
// own frame rate.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "engine/backend/web/WebBackend.h"
#include "engine/core/Engine.h"

namespace {

constexpr double kFirstRetrySeconds = 1.0;
constexpr double kLastRetrySeconds = 30.0;
constexpr int kReadAttempts = 3;

struct WebRun {
    std::unique_ptr<App> app;
    double nextFrame = 0.0;
    uint64_t seenWrites = 0;
    bool unsaved = false;  // files written since the last copy to IndexedDB began
    bool syncing = false;
    double retryAt = 0.0;  // after a failed copy, the next is tried from here on
    double retryDelay = kFirstRetrySeconds;
    // False when the saves could not be read back: a copy would replace them with a fresh
    // start's files (IDBFS deletes what the data folder lacks), so nothing is copied.
    bool storageReadable = true;
    int readAttempts = 0;
    std::string touchTargets;  // the last answer of qb_touch_targets
};

WebRun* gRun = nullptr;

std::unique_ptr<engine::Backend> MakeBackend() {
    return std::make_unique<engine::WebBackend>();
}

// One query parameter of the page's address ("" when absent). Names are this file's own
// constants, never input, so building the expression from them is safe.
std::string Query(const char* name) {
    const std::string expr =
        std::string("new URLSearchParams(location.search).get('") + name + "') || ''";
    const char* v = emscripten_run_script_string(expr.c_str());
    return v ? std::string(v) : std::string();
}

double NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

// Notes files written since the last look, and starts a copy to IndexedDB when one is due:
// at once after a write, again after a failed copy once its wait has passed, and always when
// `now` (the page is being hidden or left, when no frame may follow).
void SyncToStorage(bool now = false) {
    WebRun& r = *gRun;
    if (r.app) {
        const uint64_t writes = r.app->storeWriteCount();
        if (writes != r.seenWrites) {
            r.seenWrites = writes;
            r.unsaved = true;
        }
    }
    if (!r.unsaved || r.syncing || !r.storageReadable || (!now && NowSeconds() < r.retryAt))
        return;
    r.unsaved = false;
    r.syncing = true;
    EM_ASM({
        FS.syncfs(
            false, function(err) {
                if (err) {
                    console.error('quillbop: saving to the browser storage failed: ' + err +
                                  '; trying again');
                    // The retry opens the database anew: a connection the browser has closed
                    // stays cached and would fail every later copy.
                    var db = IDBFS.dbs['/data'];
                    delete IDBFS.dbs['/data'];
                    try {
                        if (db)
                            db.close();
                    } catch (e) {
                    }
                }
                Module.ccall('qb_synced', null, ['number'], [err ? 0 : 1]);
            });
    });
}

void Frame() {
    WebRun& r = *gRun;
    const double now = NowSeconds();
    // The browser calls at its display's rate; frames run at the game's (50 or 20 per second).
    const double period = 1.0 / std::max(1, r.app->windowedFrameRate());
    if (now + 0.002 < r.nextFrame)
        return;
    r.nextFrame = now - r.nextFrame > period ? now + period : r.nextFrame + period;
    if (!r.app->WindowedFrame()) {
        emscripten_cancel_main_loop();
        r.app->CloseWindow();
        SyncToStorage(true);
        return;
    }
    // The console shows the trace's lines only once they are flushed.
    r.app->engine().trace().Flush();
    SyncToStorage();
}

// The saves are read back from IndexedDB before the game starts; a failed read is tried again
// before the game starts without them.
void ReadStorage() {
    ++gRun->readAttempts;
    EM_ASM({
        FS.syncfs(
            true, function(err) {
                if (err)
                    console.error('quillbop: reading the browser storage failed: ' + err);
                Module.ccall('qb_storage_read', null, ['number'], [err ? 0 : 1]);
            });
    });
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void qb_synced(int ok) {
    WebRun& r = *gRun;
    r.syncing = false;
    if (ok) {
        r.retryDelay = kFirstRetrySeconds;
        r.retryAt = 0.0;
    } else {
        // What that copy carried is still to be saved; the next frame after the wait tries.
        r.unsaved = true;
        r.retryAt = NowSeconds() + r.retryDelay;
        // A hidden page runs no frames, but its timers: one tries again then.
        EM_ASM(
            {
                setTimeout(
                    function() { Module.ccall('qb_page_hidden', null, [], []); }, $0);
            },
            r.retryDelay * 1000.0);
        r.retryDelay = std::min(r.retryDelay * 2.0, kLastRetrySeconds);
    }
    SyncToStorage();
}

// The page is being hidden or left (no frame may come for a long time, or ever), or a failed
// copy's wait has passed: what is written (the pause saves too) is copied now.
EMSCRIPTEN_KEEPALIVE void qb_page_hidden() {
    SyncToStorage(true);
}

// Where the screen's touch targets can be reached now (JSON, see App::DescribeTouchTargets):
// for checks of the page, such as a thumb's reach on a narrow phone.
EMSCRIPTEN_KEEPALIVE const char* qb_touch_targets() {
    if (!gRun->app)
        return "[]";
    constexpr int kProbeStep = 6;  // canvas units between probes
    gRun->touchTargets = gRun->app->DescribeTouchTargets(kProbeStep);
    return gRun->touchTargets.c_str();
}

// Called once the saved files have been read back from IndexedDB (or could not be).
EMSCRIPTEN_KEEPALIVE void qb_start() {
    AppOptions o;
    o.assetsDir = "/assets";
    o.dataDir = "/data";
    o.configDir = "/config";
    if (const std::string seed = Query("seed"); !seed.empty())
        o.seed = std::strtoull(seed.c_str(), nullptr, 10);
    if (const std::string now = Query("now"); !now.empty())
        o.now = now;
    // Asked for, the trace goes to the console (standard output), where tests read it.
    if (Query("trace") == "1")
        o.trace = "/dev/stdout";
    if (Query("autoplay") == "1")
        o.autoplay = true;
    // The game server that served this page (quillbop-server --web): only the page's own
    // origin can be chosen here, so a link cannot send the player's secret elsewhere.
    if (Query("gameServices") == "origin")
        o.gameServicesUrl = "/";
    gRun->app = std::make_unique<App>(o);
    gRun->app->SetBackendFactory(&MakeBackend);
    std::string error;
    if (!gRun->app->Init(&error)) {
        std::fprintf(stderr, "quillbop: %s\n", error.c_str());
        return;
    }
    if (gRun->app->OpenWindow() != 0)
        return;
    // Registered after the backend's own listeners, so the pause's saves are written first.
    EM_ASM({
        document.addEventListener(
            'visibilitychange', function() {
                if (document.hidden)
                    Module.ccall('qb_page_hidden', null, [], []);
            });
        window.addEventListener(
            'pagehide', function() { Module.ccall('qb_page_hidden', null, [], []); });
        if (Module.onGameStarted)
            Module.onGameStarted();
    });
    emscripten_set_main_loop(&Frame, 0, false);
}

EMSCRIPTEN_KEEPALIVE void qb_storage_read(int ok) {
    WebRun& r = *gRun;
    if (!ok && r.readAttempts < kReadAttempts) {
        EM_ASM({
            setTimeout(
                function() { Module.ccall('qb_read_again', null, [], []); }, 500);
        });
        return;
    }
    if (!ok) {
        r.storageReadable = false;
        EM_ASM({
            console.error('quillbop: the saved game could not be read; this visit is not saved, ' +
                          'so the saves kept in the browser are not replaced');
        });
    }
    qb_start();
}

EMSCRIPTEN_KEEPALIVE void qb_read_again() {
    ReadStorage();
}
}

int main() {
    gRun = new WebRun();  // lives as long as the page
    EM_ASM({
        FS.mkdir('/data');
        FS.mkdir('/config');
        FS.mount(IDBFS, {}, '/data');
    });
    ReadStorage();
    return 0;
}

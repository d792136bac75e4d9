// Quillbop's entry point in the browser: the page's address gives the options, the save files
// live in the browser's IndexedDB (loaded before the game starts, written back after every
// save), and the browser calls one frame at a time at the game's own frame rate.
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

struct WebRun {
    std::unique_ptr<App> app;
    double nextFrame = 0.0;
    uint64_t syncedWrites = 0;
    bool syncing = false;
    bool syncAgain = false;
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

void SyncToStorage() {
    if (gRun->syncing) {
        gRun->syncAgain = true;
        return;
    }
    gRun->syncing = true;
    EM_ASM({
        FS.syncfs(
            false, function(err) {
                if (err)
                    console.error('quillbop: saving to the browser storage failed: ' + err);
                Module.ccall('qb_synced', null, [], []);
            });
    });
}

void Frame() {
    WebRun& r = *gRun;
    const double now = emscripten_get_now() / 1000.0;
    // The browser calls at its display's rate; frames run at the game's (50 or 20 per second).
    const double period = 1.0 / std::max(1, r.app->windowedFrameRate());
    if (now + 0.002 < r.nextFrame)
        return;
    r.nextFrame = now - r.nextFrame > period ? now + period : r.nextFrame + period;
    if (!r.app->WindowedFrame()) {
        emscripten_cancel_main_loop();
        r.app->CloseWindow();
        SyncToStorage();
        return;
    }
    // The console shows the trace's lines only once they are flushed.
    r.app->engine().trace().Flush();
    const uint64_t writes = r.app->storeWriteCount();
    if (writes != r.syncedWrites) {
        r.syncedWrites = writes;
        SyncToStorage();
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void qb_synced() {
    gRun->syncing = false;
    if (gRun->syncAgain) {
        gRun->syncAgain = false;
        SyncToStorage();
    }
}

// Called once the saved files have been read back from IndexedDB.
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
    EM_ASM({
        if (Module.onGameStarted)
            Module.onGameStarted();
    });
    emscripten_set_main_loop(&Frame, 0, false);
}
}

int main() {
    gRun = new WebRun();  // lives as long as the page
    EM_ASM({
        FS.mkdir('/data');
        FS.mkdir('/config');
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(
            true, function(err) {
                if (err)
                    console.error('quillbop: reading the browser storage failed: ' + err);
                Module.ccall('qb_start', null, [], []);
            });
    });
    return 0;
}

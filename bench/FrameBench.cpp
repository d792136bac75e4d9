// The cost of one frame of play (engine plus every game component, headless) and the heap
// allocations a frame makes in steady play, which must be none. The game plays itself. The
// screen UI's draw list, built from the live canvas each frame, is measured the same way.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/App.h"
#include "audio/ZuSoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFontMetrics.h"
#include "game/ZuGameManager.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Counting every allocation of the process; the benchmark reads the count around frames.
// Where GCC inlines these at -O3 it takes their malloc and free for a new/free mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

std::unique_ptr<App> StartGame() {
    const auto dir = std::filesystem::temp_directory_path() / "qb-bench";
    std::filesystem::remove_all(dir);
    AppOptions o;
    o.headless = true;
    o.seed = 11;
    o.now = "2026-06-01T12:00:00";
    o.dataDir = (dir / "data").string();
    o.configDir = (dir / "config").string();
    o.trace = (dir / "trace.jsonl").string();
    o.assetsDir = QB_ASSETS_DIR;
    o.autoplay = true;
    o.autoplayContinue = true;
    auto app = std::make_unique<App>(o);
    std::string error;
    if (!app->Init(&error))
        return nullptr;
    // Into steady play: past the splash, the home screen and the speed ramp.
    while (!ZuGameManager::Instance ||
           ZuGameManager::Instance->currGameState != ZuGameState::Play ||
           app->engine().time().unscaledTime < 8.0) {
        app->Step();
    }
    return app;
}

void BM_PlayFrame(benchmark::State& state) {
    auto app = StartGame();
    if (!app) {
        state.SkipWithError("the game did not start");
        return;
    }
    // Steady frames: in play, from play to play, with no write to a store (a coin's save
    // writes a file; that is an event, not a frame's work) and no change of music track (it
    // opens the next track's decoder; the beat detector takes the new track up a frame later).
    const engine::AudioSource* music = ZuSoundManager::Instance->audioSource;
    long frames = 0;
    long allocations = 0;
    long saveFrames = 0;
    long trackFrames = 0;
    bool trackChanged = false;
    for (auto _ : state) {
        const bool inPlay = ZuGameManager::Instance->currGameState == ZuGameState::Play;
        const long before = gAllocations.load(std::memory_order_relaxed);
        const uint64_t writes = app->storeWriteCount();
        const uint64_t plays = music->playCount();
        app->Step();
        if (!inPlay || ZuGameManager::Instance->currGameState != ZuGameState::Play)
            continue;
        if (app->storeWriteCount() != writes) {
            ++saveFrames;
            continue;
        }
        if (music->playCount() != plays || trackChanged) {
            trackChanged = !trackChanged;
            ++trackFrames;
            continue;
        }
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["steady_frames"] = static_cast<double>(frames);
    state.counters["save_frames"] = static_cast<double>(saveFrames);
    state.counters["track_change_frames"] = static_cast<double>(trackFrames);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
    auto app = StartGame();
    if (!app) {
        state.SkipWithError("the game did not start");
        return;
    }
    const engine::GameObject* canvas = nullptr;
    for (size_t i = 0; i < app->engine().sceneRoot().childCount() && !canvas; ++i) {
        const engine::GameObject& o = app->engine().sceneRoot().child(i);
        if (o.GetComponent<engine::Canvas>())
            canvas = &o;
    }
    if (!canvas) {
        state.SkipWithError("no screen canvas");
        return;
    }
    // Glyph boxes of a plain font: layout work, not the atlas, is what is measured.
    engine::UiFontMetrics font;
    font.pixelHeight = 64.0f;
    font.ascent = 50.0f;
    font.descent = 14.0f;
    font.lineHeight = 74.0f;
    for (auto& g : font.glyphs)
        g = {36.0f, 2.0f, -46.0f, 34.0f, 0.0f, 0.0f, 0.0f, 0.05f, 0.05f};
    engine::UiDrawList list;
    list.SetFont(&font);
    long frames = 0, allocations = 0;
    size_t quads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app->Step();
        state.ResumeTiming();
        const long before = gAllocations.load(std::memory_order_relaxed);
        list.Clear();
        list.AddCanvas(*canvas, 540, 960);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        quads += list.quads().size();
        ++frames;
    }
    state.counters["quads_per_frame"] =
        frames ? static_cast<double>(quads) / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

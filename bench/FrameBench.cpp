// The cost of one frame of play (engine plus every game component, headless) and the heap
// allocations a frame makes in steady play, which must be none. The game plays itself.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/App.h"
#include "engine/core/Engine.h"
#include "game/ZuGameManager.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Counting every allocation of the process; the benchmark reads the count around frames.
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
    // writes a file; that is an event, not a frame's work).
    long frames = 0;
    long allocations = 0;
    long saveFrames = 0;
    for (auto _ : state) {
        const bool inPlay = ZuGameManager::Instance->currGameState == ZuGameState::Play;
        const long before = gAllocations.load(std::memory_order_relaxed);
        const uint64_t writes = app->storeWriteCount();
        app->Step();
        if (!inPlay || ZuGameManager::Instance->currGameState != ZuGameState::Play)
            continue;
        if (app->storeWriteCount() != writes) {
            ++saveFrames;
            continue;
        }
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["steady_frames"] = static_cast<double>(frames);
    state.counters["save_frames"] = static_cast<double>(saveFrames);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// GifEncoder: turns a set of RGBA frames into a GIF file on its own worker thread, at the
// lowest scheduling priority the system offers, so a save never costs the main thread a
// frame. Where there are no threads (a browser page without them) it encodes in slices
// instead: each TakeResult does one small step (one frame's histogram, the palette, one
// frame's mapping, the file), so the work spreads over as many frames as the GIF has, twice.
// One job at a time; the frames must stay untouched until the result has been taken.
// The result is picked up on the main thread: TakeResult polls without waiting, Wait blocks
// until the job ends (for runs whose every step must land on the same frame).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct GifEncodeJob {
    std::vector<const uint8_t*> frames;  // RGBA, rows from the top
    int width = 0;
    int height = 0;
    int quality = 60;
    int framesPerSecond = 2;
    int loopCount = 0;
    bool lowestPriority = true;
    std::string path;
};

struct GifEncodeResult {
    bool ok = false;
    std::string path;
    std::string error;
    std::thread::id thread;  // where the encoding ran
    size_t bytes = 0;
};

class GifQuantizer;

class GifEncoder {
  public:
    enum class Mode { Thread, Slices };
    // Threads where the build has them.
    static Mode DefaultMode();

    explicit GifEncoder(Mode mode = DefaultMode());
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;
    // Waits for a running job: its frames belong to the owner, who is going away.
    ~GifEncoder();

    // Starts `job` on a new worker thread; false when a job is still running or untaken.
    bool Start(GifEncodeJob job);
    bool busy() const { return worker_.joinable() || slices_ != nullptr; }
    Mode mode() const { return mode_; }
    // The finished job's result, once; nullopt while it runs or when there is none.
    std::optional<GifEncodeResult> TakeResult();
    // Blocks until the running job ends and returns its result; nullopt when idle.
    std::optional<GifEncodeResult> Wait();

    // Encodes on the calling thread: the worker's body, also used by the benchmark.
    static GifEncodeResult EncodeNow(const GifEncodeJob& job);

    // Test seam: runs on the worker before it encodes (e.g. to hold it at a latch).
    void SetWorkerStartHookForTesting(std::function<void()> hook) { startHook_ = std::move(hook); }

  private:
    struct Slices;
    static void LowerThisThreadsPriority();
    // One step of a sliced job; true once its result is ready.
    bool RunSlice();

    Mode mode_;
    std::unique_ptr<Slices> slices_;

    std::thread worker_;
    std::mutex mutex_;
    bool finished_ = false;   // guarded by mutex_
    GifEncodeResult result_;  // guarded by mutex_
    std::function<void()> startHook_;
};

}  // namespace platform

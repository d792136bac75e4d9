// GifEncoder: turns a set of RGBA frames into a GIF file on its own worker thread, at the
// lowest scheduling priority the system offers, so a save never costs the main thread a
// frame. One job at a time; the frames must stay untouched until the result has been taken.
// The result is picked up on the main thread: TakeResult polls without waiting, Wait blocks
// until the job ends (for runs whose every step must land on the same frame).
#pragma once

#include <cstdint>
#include <functional>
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

class GifEncoder {
  public:
    GifEncoder() = default;
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;
    // Waits for a running job: its frames belong to the owner, who is going away.
    ~GifEncoder();

    // Starts `job` on a new worker thread; false when a job is still running or untaken.
    bool Start(GifEncodeJob job);
    bool busy() const { return worker_.joinable(); }
    // The finished job's result, once; nullopt while it runs or when there is none.
    std::optional<GifEncodeResult> TakeResult();
    // Blocks until the running job ends and returns its result; nullopt when idle.
    std::optional<GifEncodeResult> Wait();

    // Encodes on the calling thread: the worker's body, also used by the benchmark.
    static GifEncodeResult EncodeNow(const GifEncodeJob& job);

    // Test seam: runs on the worker before it encodes (e.g. to hold it at a latch).
    void SetWorkerStartHookForTesting(std::function<void()> hook) { startHook_ = std::move(hook); }

  private:
    static void LowerThisThreadsPriority();

    std::thread worker_;
    std::mutex mutex_;
    bool finished_ = false;   // guarded by mutex_
    GifEncodeResult result_;  // guarded by mutex_
    std::function<void()> startHook_;
};

}  // namespace platform

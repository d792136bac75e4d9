#include "platform/gif/GifEncoder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/gif/GifFileWriter.h"
#include "platform/gif/GifQuantizer.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

GifEncoder::~GifEncoder() {
    if (worker_.joinable())
        worker_.join();
}

void GifEncoder::LowerThisThreadsPriority() {
#if defined(__linux__)
    // SCHED_IDLE runs only when nothing else wants the processor; where it is not allowed,
    // the lowest nice value of this thread alone comes closest.
    sched_param param{};
    param.sched_priority = 0;
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

bool GifEncoder::Start(GifEncodeJob job) {
    if (worker_.joinable())
        return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = false;
        result_ = {};
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in this build, and encoding never runs on the main thread.
    (void)job;
    return false;
#else
    try {
        worker_ = std::thread([this, job = std::move(job)] {
            if (job.lowestPriority)
                LowerThisThreadsPriority();
            if (startHook_)
                startHook_();
            GifEncodeResult r = EncodeNow(job);
            std::lock_guard<std::mutex> lock(mutex_);
            result_ = std::move(r);
            finished_ = true;
        });
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the save fails rather than block the frame
    }
    return true;
#endif
}

std::optional<GifEncodeResult> GifEncoder::TakeResult() {
    if (!worker_.joinable())
        return std::nullopt;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!finished_)
            return std::nullopt;
    }
    // Finished: the join only waits for the thread's last instructions.
    worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = false;
    return std::move(result_);
}

std::optional<GifEncodeResult> GifEncoder::Wait() {
    if (!worker_.joinable())
        return std::nullopt;
    worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = false;
    return std::move(result_);
}

GifEncodeResult GifEncoder::EncodeNow(const GifEncodeJob& job) {
    GifEncodeResult r;
    r.thread = std::this_thread::get_id();
    r.path = job.path;
    if (job.frames.empty() || job.width <= 0 || job.height <= 0) {
        r.error = job.path + ": no frames to write";
        return r;
    }
    GifQuantizer quantizer(GifQuantizer::ForQuality(job.quality));
    quantizer.BuildPalette(job.frames.data(), static_cast<int>(job.frames.size()), job.width,
                           job.height);
    const size_t pixels = static_cast<size_t>(job.width) * static_cast<size_t>(job.height);
    std::vector<uint8_t> indices(pixels * job.frames.size());
    GifAnimation a;
    a.width = job.width;
    a.height = job.height;
    a.delayCentiseconds = static_cast<int>(std::lround(100.0 / std::max(1, job.framesPerSecond)));
    a.loopCount = job.loopCount;
    a.palette = quantizer.palette();
    for (size_t i = 0; i < job.frames.size(); ++i) {
        uint8_t* out = indices.data() + pixels * i;
        quantizer.Map(job.frames[i], job.width, job.height, out);
        a.frames.push_back(out);
    }
    r.ok = GifFileWriter::Write(job.path, a, &r.error);
    if (r.ok) {
        std::error_code ec;
        r.bytes = static_cast<size_t>(std::filesystem::file_size(job.path, ec));
    }
    return r;
}

}  // namespace platform

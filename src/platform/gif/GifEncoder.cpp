/*
 * Turns a job's frames into one shared palette and one index byte per pixel, then hands both to
 * the file writer. EncodeNow does this in one go; RunSlice does the same work in steps on the
 * thread that calls TakeResult or Wait. In thread mode Start moves the job into a worker, which
 * stores its result under mutex_ and sets finished_. The encoder stays busy until TakeResult or
 * Wait hands the result over and clears worker_ or slices_.
 */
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

// A sliced job: its steps are the frames' histograms, the palette, the frames' mappings and
// the file.
struct GifEncoder::Slices {
    GifEncodeJob job;
    std::unique_ptr<GifQuantizer> quantizer;
    // Every frame's indices, one frame after another. The animation's frames point into this
    // buffer, so it must not be resized once mapping has begun.
    std::vector<uint8_t> indices;
    GifAnimation animation;
    // With n frames, steps 0 to n-1 are histograms, n is the palette, n+1 to 2n are mappings and
    // 2n+1 is the file. Three frames take eight steps, 0 to 7.
    size_t step = 0;
};

GifEncoder::Mode GifEncoder::DefaultMode() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return Mode::Slices;
#else
    return Mode::Thread;
#endif
}

GifEncoder::GifEncoder(Mode mode) : mode_(mode) {}

GifEncoder::~GifEncoder() {
    // Destroying a thread that is still joinable would end the program.
    if (worker_.joinable())
        worker_.join();
}

void GifEncoder::LowerThisThreadsPriority() {
#if defined(__linux__)
    // SCHED_IDLE runs only when nothing else wants the processor; where it is not allowed,
    // the lowest nice value of this thread alone comes closest.
    sched_param param{};
    // SCHED_IDLE accepts no other priority than 0.
    param.sched_priority = 0;
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

bool GifEncoder::Start(GifEncodeJob job) {
    if (busy())
        return false;
    {
        // Clears what an earlier job left, so a poll cannot take an old result for the new one.
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = false;
        result_ = {};
    }
    if (mode_ == Mode::Slices) {
        // Nothing is encoded yet; the first TakeResult or Wait does the first step.
        slices_ = std::make_unique<Slices>();
        slices_->job = std::move(job);
        return true;
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;  // no threads in this build
#else
    try {
        // The closure owns the job, but the job holds only pointers to the pixels, which are not
        // copied.
        worker_ = std::thread([this, job = std::move(job)] {
            if (job.lowestPriority)
                LowerThisThreadsPriority();
            if (startHook_)
                startHook_();
            // Encoded without the lock, so TakeResult can poll without waiting for the work. The
            // lock is held just to store the result.
            GifEncodeResult r = EncodeNow(job);
            std::lock_guard<std::mutex> lock(mutex_);
            result_ = std::move(r);
            finished_ = true;
        });
    } catch (const std::system_error&) {
        // worker_ is still not joinable here, so the encoder stays idle and can be started again.
        return false;  // no thread to be had: the save fails rather than block the frame
    }
    return true;
#endif
}

bool GifEncoder::RunSlice() {
    Slices& s = *slices_;
    const GifEncodeJob& job = s.job;
    const size_t n = job.frames.size();
    if (n == 0 || job.width <= 0 || job.height <= 0) {
        result_ = EncodeNow(job);  // reports the bad job at once
        return true;
    }
    const size_t pixels = static_cast<size_t>(job.width) * static_cast<size_t>(job.height);
    if (s.step == 0)
        s.quantizer = std::make_unique<GifQuantizer>(GifQuantizer::ForQuality(job.quality));
    if (s.step < n) {
        s.quantizer->AddToHistogram(job.frames[s.step], job.width, job.height);
    } else if (s.step == n) {
        // The palette needs the histograms of all frames, and each mapping needs the palette, so
        // the steps cannot change places.
        s.quantizer->FinishPalette();
        s.indices.resize(pixels * n);
        GifAnimation& a = s.animation;
        a.width = job.width;
        a.height = job.height;
        // GIF delays count hundredths of a second: 2 frames per second give 50, and 30 give 3.33,
        // rounded to 3. A rate of 0 or less counts as 1, which gives 100 and avoids a division by
        // zero.
        a.delayCentiseconds =
            static_cast<int>(std::lround(100.0 / std::max(1, job.framesPerSecond)));
        a.loopCount = job.loopCount;
        a.palette = s.quantizer->palette();
    } else if (s.step <= 2 * n) {
        // Undoes the n histogram steps and the palette step: with three frames, steps 4 to 6 map
        // frames 0 to 2.
        const size_t i = s.step - n - 1;
        uint8_t* out = s.indices.data() + pixels * i;
        s.quantizer->Map(job.frames[i], job.width, job.height, out);
        s.animation.frames.push_back(out);
    } else {
        GifEncodeResult r;
        r.thread = std::this_thread::get_id();
        r.path = job.path;
        r.ok = GifFileWriter::Write(job.path, s.animation, &r.error);
        if (r.ok) {
            std::error_code ec;
            r.bytes = static_cast<size_t>(std::filesystem::file_size(job.path, ec));
        }
        result_ = std::move(r);
        return true;
    }
    ++s.step;
    return false;
}

std::optional<GifEncodeResult> GifEncoder::TakeResult() {
    if (slices_) {
        if (!RunSlice())
            return std::nullopt;
        slices_.reset();
        return std::move(result_);
    }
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
    if (slices_) {
        // Does whatever steps are left, also when TakeResult has already done some of them.
        while (!RunSlice()) {
        }
        slices_.reset();
        return std::move(result_);
    }
    if (!worker_.joinable())
        return std::nullopt;
    // Joined before mutex_ is taken: the worker needs the mutex to store its result, so holding it
    // here would block both for good.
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
    // Looks at all frames together, so that one palette serves the whole animation.
    quantizer.BuildPalette(job.frames.data(), static_cast<int>(job.frames.size()), job.width,
                           job.height);
    const size_t pixels = static_cast<size_t>(job.width) * static_cast<size_t>(job.height);
    // Sized for all frames up front, because a.frames keeps pointers into it until the file is
    // written.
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
        // With an error code, file_size reports a failure instead of throwing, and an exception
        // that left the worker would end the program.
        std::error_code ec;
        r.bytes = static_cast<size_t>(std::filesystem::file_size(job.path, ec));
    }
    return r;
}

}  // namespace platform

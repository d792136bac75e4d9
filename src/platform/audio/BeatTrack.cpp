#include "platform/audio/BeatTrack.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/AudioDecoder.h"

namespace platform {

namespace {
constexpr int kChunk = 2048;
// More than the analyser can find in a second: each band's onsets are at least its shortest
// interval apart.
constexpr double kMaxHitsPerSecond = 40.0;
// How far the worker runs ahead of the last request: far enough never to be waited for in
// steady play, near enough not to analyse minutes that may never play.
constexpr double kAheadSeconds = 8.0;
}  // namespace

struct BeatTrack::Work {
    engine::AudioDecoder decoder;
    std::unique_ptr<BeatAnalyzer> analyzer;
    std::vector<float> mono = std::vector<float>(kChunk);
    std::array<BeatHit, 32> found{};
    int64_t analysed = 0;
};

BeatTrack::BeatTrack(std::shared_ptr<const std::vector<unsigned char>> encoded)
    : encoded_(std::move(encoded)), work_(std::make_unique<Work>()) {
    if (!encoded_ || !work_->decoder.Open(encoded_->data(), encoded_->size())) {
        work_.reset();
        return;
    }
    sampleRate_ = work_->decoder.sampleRate();
    frames_ = work_->decoder.frames();
    work_->analyzer = std::make_unique<BeatAnalyzer>(sampleRate_);
    work_->analyzer->Reset(0.0);
    hits_.reserve(
        static_cast<size_t>(static_cast<double>(frames_) / sampleRate_ * kMaxHitsPerSecond) + 64);
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
        worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        threaded_ = false;  // no thread to be had: the reader analyses as it reads
    }
#else
    threaded_ = false;
#endif
}

BeatTrack::~BeatTrack() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wanted_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void BeatTrack::Run() {
    const auto ahead = static_cast<int64_t>(kAheadSeconds * sampleRate_);
    int64_t done = 0;
    while (done < frames_) {
        int64_t until = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wanted_.wait(lock, [&] { return stop_ || asked_ + ahead > done; });
            if (stop_)
                return;
            until = asked_ + ahead;
        }
        Step(until);
        done = analysed_.load(std::memory_order_relaxed);
    }
}

void BeatTrack::Step(int64_t frame) {
    if (!work_)
        return;
    Work& w = *work_;
    frame = std::min(frame, frames_);
    while (w.analysed < frame && !stop_) {
        const int want = static_cast<int>(std::min<int64_t>(kChunk, frame - w.analysed));
        const int got = w.decoder.ReadMono(w.mono.data(), want);
        if (got <= 0) {
            w.analysed = frames_;  // a damaged end: nothing more to find
        }
        // Fed hop by hop, so each hit knows the sample at which its hop was complete.
        for (int at = 0; at < got; at += BeatAnalyzer::kHop) {
            const int n = std::min(BeatAnalyzer::kHop, got - at);
            const int found = w.analyzer->Feed(w.mono.data() + at, n, w.found.data(),
                                               static_cast<int>(w.found.size()));
            w.analysed += n;
            for (int i = 0; i < found && hits_.size() < hits_.capacity(); ++i)
                hits_.push_back({w.found[static_cast<size_t>(i)], w.analysed});
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            published_.store(hits_.size(), std::memory_order_release);
            analysed_.store(w.analysed, std::memory_order_release);
        }
        progress_.notify_all();
    }
    if (w.analysed >= frames_)
        work_.reset();
}

size_t BeatTrack::AnalysedTo(int64_t frame) {
    frame = std::min(frame, frames_);
    if (!threaded_) {
        Step(frame);
        return published_.load(std::memory_order_acquire);
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (frame > asked_) {
            asked_ = frame;
            wanted_.notify_one();
        }
        progress_.wait(lock, [&] { return analysed_.load(std::memory_order_acquire) >= frame; });
    }
    return published_.load(std::memory_order_acquire);
}

}  // namespace platform

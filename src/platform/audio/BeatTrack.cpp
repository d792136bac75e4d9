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
// How far a worker runs ahead of the last request: far enough never to be waited for in
// steady play, near enough not to analyse minutes that may never play.
constexpr double kAheadSeconds = 8.0;
// One band a worker: each decodes the track for itself, which costs less than any band's
// analysis, so the slowest worker (a band with two filters and the high-frequency content's
// log magnitudes) sets the pace alone.
constexpr unsigned kPartBands[BeatTrack::kMaxParts] = {
    1u << static_cast<int>(BeatBand::Energy), 1u << static_cast<int>(BeatBand::Kick),
    1u << static_cast<int>(BeatBand::Snare), 1u << static_cast<int>(BeatBand::HiHat)};
}  // namespace

struct BeatTrack::Part {
    // Decoder and analyser: made where the part runs (its worker, or without threads whoever
    // asks first), except the first part's decoder, and released when the part is done.
    struct Work {
        engine::AudioDecoder decoder;
        std::unique_ptr<BeatAnalyzer> analyzer;
        std::vector<float> mono = std::vector<float>(kChunk);
        std::array<BeatHit, 32> found{};
        int64_t analysed = 0;
    };
    std::unique_ptr<Work> work;  // none yet, or none any more once `analysed` is at the end
    unsigned bands = 0;
    std::vector<FoundBeat> hits;
    std::atomic<int64_t> analysed{0};
    std::atomic<size_t> published{0};
    std::thread worker;
};

BeatTrack::BeatTrack(std::shared_ptr<const std::vector<unsigned char>> encoded)
    : encoded_(std::move(encoded)) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threaded_ = false;
#endif
    if (!encoded_)
        return;
    parts_ = threaded_ ? kMaxParts : 1;
    // One decoder opened here gives the track's rate and length and becomes the first part's:
    // the frame that starts a track pays for that one alone, and each worker opens its own
    // decoder and makes its analyser before it starts.
    auto first = std::make_unique<Part::Work>();
    if (!first->decoder.Open(encoded_->data(), encoded_->size())) {
        parts_ = 0;
        return;
    }
    sampleRate_ = first->decoder.sampleRate();
    frames_ = first->decoder.frames();
    for (int p = 0; p < parts_; ++p) {
        auto part = std::make_unique<Part>();
        if (p == 0)
            part->work = std::move(first);
        part->bands = parts_ == 1 ? BeatAnalyzer::kAllBands : kPartBands[p];
        part->hits.reserve(
            static_cast<size_t>(static_cast<double>(frames_) / sampleRate_ * kMaxHitsPerSecond) +
            64);
        part_[static_cast<size_t>(p)] = std::move(part);
    }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    for (int p = 0; p < parts_ && threaded_; ++p) {
        Part& part = *part_[static_cast<size_t>(p)];
        try {
            part.worker = std::thread([this, &part] { Run(part); });
        } catch (const std::system_error&) {
            // No thread to be had: the workers started stop, and whoever reads analyses as
            // it reads.
            {
                std::lock_guard<std::mutex> lock(mutex_);
                stop_ = true;
            }
            wanted_.notify_all();
            for (int q = 0; q < p; ++q)
                part_[static_cast<size_t>(q)]->worker.join();
            stop_ = false;
            threaded_ = false;
        }
    }
#endif
}

BeatTrack::~BeatTrack() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wanted_.notify_all();
    for (auto& part : part_)
        if (part && part->worker.joinable())
            part->worker.join();
}

void BeatTrack::Run(Part& part) {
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
        Step(part, until);
        done = part.analysed.load(std::memory_order_relaxed);
    }
}

void BeatTrack::Step(Part& part, int64_t frame) {
    if (!part.work) {
        if (part.analysed.load(std::memory_order_relaxed) >= frames_)
            return;
        part.work = std::make_unique<Part::Work>();
    }
    Part::Work& w = *part.work;
    if (!w.analyzer) {
        if (!w.decoder.isOpen() && !w.decoder.Open(encoded_->data(), encoded_->size())) {
            // The bytes opened once already; should they not again, this part finds nothing
            // rather than keep anyone waiting for it.
            Publish(part, frames_);
            part.work.reset();
            return;
        }
        w.analyzer = std::make_unique<BeatAnalyzer>(sampleRate_, part.bands);
        w.analyzer->Reset(0.0);
    }
    frame = std::min(frame, frames_);
    while (w.analysed < frame) {
        const int want = static_cast<int>(std::min<int64_t>(kChunk, frame - w.analysed));
        const int got = w.decoder.ReadMono(w.mono.data(), want);
        if (got <= 0)
            w.analysed = frames_;  // a damaged end: nothing more to find
        // Fed up to each hop's end, so each hit knows the sample at which its hop was complete.
        for (int at = 0, n = 0; at < got; at += n) {
            n = std::min(BeatAnalyzer::kHop - static_cast<int>(w.analysed % BeatAnalyzer::kHop),
                         got - at);
            const int found = w.analyzer->Feed(w.mono.data() + at, n, w.found.data(),
                                               static_cast<int>(w.found.size()));
            w.analysed += n;
            for (int i = 0; i < found && part.hits.size() < part.hits.capacity(); ++i)
                part.hits.push_back({w.found[static_cast<size_t>(i)], w.analysed});
        }
        if (!Publish(part, w.analysed))
            break;
    }
    if (w.analysed >= frames_)
        part.work.reset();
}

bool BeatTrack::Publish(Part& part, int64_t analysed) {
    bool go = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        part.published.store(part.hits.size(), std::memory_order_release);
        part.analysed.store(analysed, std::memory_order_release);
        go = !stop_;
    }
    progress_.notify_all();
    return go;
}

void BeatTrack::AnalysedTo(int64_t frame) {
    frame = std::min(frame, frames_);
    if (!threaded_) {
        for (int p = 0; p < parts_; ++p)
            Step(*part_[static_cast<size_t>(p)], frame);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (frame > asked_) {
        asked_ = frame;
        wanted_.notify_all();
    }
    progress_.wait(lock, [&] {
        for (int p = 0; p < parts_; ++p)
            if (part_[static_cast<size_t>(p)]->analysed.load(std::memory_order_acquire) < frame)
                return false;
        return true;
    });
}

size_t BeatTrack::found(int part) const {
    return part_[static_cast<size_t>(part)]->published.load(std::memory_order_acquire);
}

const FoundBeat& BeatTrack::hit(int part, size_t i) const {
    return part_[static_cast<size_t>(part)]->hits[i];
}

}  // namespace platform

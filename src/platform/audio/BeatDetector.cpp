#include "platform/audio/BeatDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace platform {

namespace {
constexpr int kChunk = 2048;
// Decoded beyond the latency, so a frame's events are known when the frame runs.
constexpr double kLookAhead = 0.05;
}  // namespace

BeatDetector::BeatDetector() : mono_(kChunk) {}

BeatDetector::~BeatDetector() = default;

void BeatDetector::Restart(const engine::AudioClip* clip, double position) {
    clip_ = clip;
    queued_ = 0;
    decoder_.Close();
    if (!clip || !clip->streamed || !clip->encoded)
        return;
    if (!decoder_.Open(clip->encoded->data(), clip->encoded->size()))
        return;
    if (!analyzer_ || analyzer_->sampleRate() != decoder_.sampleRate())
        analyzer_ = std::make_unique<BeatAnalyzer>(decoder_.sampleRate());
    framesAnalysed_ = static_cast<int64_t>(position * decoder_.sampleRate());
    decoder_.Seek(framesAnalysed_);
    analyzer_->Reset(static_cast<double>(framesAnalysed_) / decoder_.sampleRate());
}

void BeatDetector::Update() {
    if (!source_)
        source_ = gameObject().GetComponent<engine::AudioSource>();
    if (!source_)
        return;
    const engine::AudioClip* clip = source_->clip();
    if (clip != clip_ || source_->playCount() != playCount_) {
        playCount_ = source_->playCount();
        Restart(clip, source_->time());
    }
    if (!source_->isPlaying() || !decoder_.isOpen() || !analyzer_)
        return;
    const double position = source_->time();
    const int rate = decoder_.sampleRate();
    const auto target = std::min<int64_t>(
        decoder_.frames(),
        static_cast<int64_t>((position + BeatAnalyzer::Latency() + kLookAhead) * rate));
    while (framesAnalysed_ < target) {
        const int want = static_cast<int>(std::min<int64_t>(kChunk, target - framesAnalysed_));
        const int got = decoder_.ReadMono(mono_.data(), want);
        if (got <= 0) {
            framesAnalysed_ = target;
            break;
        }
        framesAnalysed_ += got;
        const int n =
            analyzer_->Feed(mono_.data(), got, found_.data(), static_cast<int>(found_.size()));
        for (int i = 0; i < n && queued_ < kQueue; ++i)
            queue_[static_cast<size_t>(queued_++)] = found_[static_cast<size_t>(i)];
    }
    // Due events go out in the order they were found; the rest wait for their frame.
    int kept = 0;
    for (int i = 0; i < queued_; ++i) {
        const BeatHit hit = queue_[static_cast<size_t>(i)];
        if (hit.time <= position) {
            ++delivered_[static_cast<size_t>(hit.band)];
            if (callback_)
                callback_(hit.band);
        } else {
            queue_[static_cast<size_t>(kept++)] = hit;
        }
    }
    queued_ = kept;
}

}  // namespace platform

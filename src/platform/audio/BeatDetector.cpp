#include "platform/audio/BeatDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace platform {

namespace {
// Analysed beyond the latency, so a frame's events are known when the frame runs.
constexpr double kLookAhead = 0.05;
}  // namespace

BeatDetector::BeatDetector() = default;

BeatDetector::~BeatDetector() = default;

BeatTrack* BeatDetector::TrackFor(const engine::AudioClip* clip) {
    if (!clip || !clip->streamed || !clip->encoded)
        return nullptr;
    auto it = tracks_.find(clip);
    if (it == tracks_.end())
        it = tracks_.emplace(clip, std::make_unique<BeatTrack>(clip->encoded)).first;
    return it->second->ok() ? it->second.get() : nullptr;
}

void BeatDetector::Restart(const engine::AudioClip* clip, double position) {
    clip_ = clip;
    queued_ = 0;
    next_ = 0;
    track_ = TrackFor(clip);
    if (!track_ || position <= 0.0)
        return;
    // Started part-way: what was found before that point belongs to the part not played.
    const auto from = static_cast<int64_t>(position * track_->sampleRate());
    const size_t n = track_->AnalysedTo(from);
    while (next_ < n && track_->hit(next_).foundAt <= from)
        ++next_;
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
    if (!source_->isPlaying() || !track_)
        return;
    const double position = source_->time();
    const auto target = std::min<int64_t>(
        track_->frames(), static_cast<int64_t>((position + BeatAnalyzer::Latency() + kLookAhead) *
                                               track_->sampleRate()));
    const size_t n = track_->AnalysedTo(target);
    for (; next_ < n && track_->hit(next_).foundAt <= target; ++next_) {
        if (queued_ < kQueue)
            queue_[static_cast<size_t>(queued_++)] = track_->hit(next_).hit;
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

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
    next_ = {};
    track_ = TrackFor(clip);
    if (!track_ || position <= 0.0)
        return;
    // Started part-way: what was found before that point belongs to the part not played.
    const auto from = static_cast<int64_t>(position * track_->sampleRate());
    track_->AnalysedTo(from);
    for (int p = 0; p < track_->parts(); ++p) {
        size_t& next = next_[static_cast<size_t>(p)];
        while (next < track_->found(p) && track_->hit(p, next).foundAt <= from)
            ++next;
    }
}

const FoundBeat* BeatDetector::NextFound(int64_t until, int* part) const {
    // The parts' hits merged as one analysis of all bands finds them: hop by hop, and within a
    // hop by band.
    const FoundBeat* best = nullptr;
    for (int p = 0; p < track_->parts(); ++p) {
        const size_t next = next_[static_cast<size_t>(p)];
        if (next >= track_->found(p))
            continue;
        const FoundBeat& f = track_->hit(p, next);
        if (f.foundAt > until)
            continue;
        if (!best || f.foundAt < best->foundAt ||
            (f.foundAt == best->foundAt && f.hit.band < best->hit.band)) {
            best = &f;
            *part = p;
        }
    }
    return best;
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
    track_->AnalysedTo(target);
    int part = 0;
    while (const FoundBeat* f = NextFound(target, &part)) {
        ++next_[static_cast<size_t>(part)];
        if (queued_ < kQueue)
            queue_[static_cast<size_t>(queued_++)] = f->hit;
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

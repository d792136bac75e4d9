// BeatDetector: raises energy, kick, snare and hi-hat events from the music playing on the
// engine::AudioSource of its object. Each track's beats are found once (BeatTrack: the music
// alone, not the mix with effects, on worker threads from when the track first plays). Each
// event is handed to the callback in the frame whose playback position passes the event's
// time, and only once an analysis running along with the playback a little ahead of it
// (aubio's latency and a frame's look-ahead) would have found it. Since it follows the
// source's engine-clock position and waits for the workers when they are behind, equal runs
// give equal events. Nothing is allocated per frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/Component.h"
#include "platform/audio/BeatAnalyzer.h"
#include "platform/audio/BeatTrack.h"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

namespace platform {

class BeatDetector : public engine::Component {
  public:
    using Callback = std::function<void(BeatBand)>;
    static constexpr int kQueue = 128;

    BeatDetector();
    ~BeatDetector() override;

    void SetCallback(Callback callback) { callback_ = std::move(callback); }
    // Events delivered so far, per band (diagnostics and tests).
    int64_t delivered(BeatBand band) const { return delivered_[static_cast<size_t>(band)]; }

    void Update() override;

  private:
    void Restart(const engine::AudioClip* clip, double position);
    BeatTrack* TrackFor(const engine::AudioClip* clip);
    // The next hit found by `until` samples, over all parts, and its part; nullptr if none.
    const FoundBeat* NextFound(int64_t until, int* part) const;

    Callback callback_;
    engine::AudioSource* source_ = nullptr;
    const engine::AudioClip* clip_ = nullptr;
    uint64_t playCount_ = 0;
    std::unordered_map<const engine::AudioClip*, std::unique_ptr<BeatTrack>> tracks_;
    BeatTrack* track_ = nullptr;
    std::array<size_t, BeatTrack::kMaxParts> next_{};  // each part's first hit not yet queued
    std::array<BeatHit, kQueue> queue_{};
    int queued_ = 0;
    std::array<int64_t, BeatAnalyzer::kBands> delivered_{};
};

}  // namespace platform

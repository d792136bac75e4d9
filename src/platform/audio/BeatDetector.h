// BeatDetector: raises energy, kick, snare and hi-hat events from the music playing on the
// engine::AudioSource of its object. It decodes the playing track itself (the music alone,
// not the mix with effects), a little ahead of the playback position so that aubio's latency
// is covered, and hands each event to the callback in the frame whose playback position
// passes the event's time. All of it runs in the component's Update, on the main thread, with
// buffers reserved once; since it follows the source's engine-clock position, equal runs give
// equal events.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Component.h"
#include "platform/audio/BeatAnalyzer.h"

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

    Callback callback_;
    engine::AudioSource* source_ = nullptr;
    const engine::AudioClip* clip_ = nullptr;
    uint64_t playCount_ = 0;
    engine::AudioDecoder decoder_;
    std::unique_ptr<BeatAnalyzer> analyzer_;
    int64_t framesAnalysed_ = 0;  // from the start of the clip
    std::vector<float> mono_;
    std::array<BeatHit, kQueue> queue_{};
    std::array<BeatHit, 32> found_{};
    int queued_ = 0;
    std::array<int64_t, BeatAnalyzer::kBands> delivered_{};
};

}  // namespace platform

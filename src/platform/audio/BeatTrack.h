// BeatTrack: the beats of one music track, found once from its start to its end. With threads
// each band has a worker of its own, decoding the track and analysing that band
// (BeatAnalyzer) and keeping a few seconds ahead of what was last asked for; without threads
// (a browser page) one part analyses every band, run by whoever asks, up to where it asks.
// Each hit carries the sample at which its hop was complete, so a follower can hand out
// exactly what one analysis of all bands running along with the playback would have found by
// then, in the order it would have found it (hop by hop, bands in order). Storage is reserved
// before the analysis starts; reading a track never allocates.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/BeatAnalyzer.h"

namespace platform {

struct FoundBeat {
    BeatHit hit;
    int64_t foundAt = 0;  // samples analysed when the hit came out
};

class BeatTrack {
  public:
    static constexpr int kMaxParts = BeatAnalyzer::kBands;

    // `encoded`: the track's OGG Vorbis bytes, kept alive by the track.
    explicit BeatTrack(std::shared_ptr<const std::vector<unsigned char>> encoded);
    ~BeatTrack();
    BeatTrack(const BeatTrack&) = delete;
    BeatTrack& operator=(const BeatTrack&) = delete;

    bool ok() const { return parts_ > 0; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }
    int parts() const { return parts_; }

    // Returns once every part has analysed at least `frame` samples (or the whole track).
    void AnalysedTo(int64_t frame);
    // The hits of one part found so far (after AnalysedTo); they stay valid with the track.
    size_t found(int part) const;
    const FoundBeat& hit(int part, size_t i) const;

  private:
    struct Part;
    void Run(Part& part);
    // Analyses `part` up to `frame`: the worker's loop, or the caller's without threads.
    void Step(Part& part, int64_t frame);
    // Makes what `part` has found up to `analysed` visible to readers; false once stopping.
    bool Publish(Part& part, int64_t analysed);

    std::shared_ptr<const std::vector<unsigned char>> encoded_;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
    int parts_ = 0;
    bool threaded_ = true;
    std::array<std::unique_ptr<Part>, kMaxParts> part_;
    std::mutex mutex_;
    std::condition_variable progress_, wanted_;
    int64_t asked_ = 0;  // under mutex_
    bool stop_ = false;  // under mutex_
};

}  // namespace platform

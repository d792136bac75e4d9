// BeatTrack: the beats of one music track, found once from its start to its end by a
// BeatAnalyzer of its own, on a worker thread that keeps a few seconds ahead of what was last
// asked for (in a browser without threads, by whoever asks, up to where it asks). Each hit carries
// the sample at which the analysis found it, so a follower can hand out exactly what an analysis
// running along with the playback would have found by then. Its storage is reserved before the
// analysis starts; reading a track never allocates.
#pragma once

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
    // `encoded`: the track's OGG Vorbis bytes, kept alive by the track.
    explicit BeatTrack(std::shared_ptr<const std::vector<unsigned char>> encoded);
    ~BeatTrack();
    BeatTrack(const BeatTrack&) = delete;
    BeatTrack& operator=(const BeatTrack&) = delete;

    bool ok() const { return sampleRate_ > 0; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }

    // Returns once at least `frame` samples (or the whole track) are analysed, and how many
    // hits were found by then; they stay valid as long as the track.
    size_t AnalysedTo(int64_t frame);
    const FoundBeat& hit(size_t i) const { return hits_[i]; }

  private:
    void Run();
    // Analyses up to `frame`; the worker's loop, or the caller's in a build without threads.
    void Step(int64_t frame);

    std::shared_ptr<const std::vector<unsigned char>> encoded_;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
    std::vector<FoundBeat> hits_;
    std::atomic<int64_t> analysed_{0};
    int64_t asked_ = 0;  // under mutex_
    std::atomic<size_t> published_{0};
    std::atomic<bool> stop_{false};
    bool threaded_ = true;
    std::mutex mutex_;
    std::condition_variable progress_, wanted_;
    std::thread worker_;

    struct Work;
    std::unique_ptr<Work> work_;  // decoder and analyser; released when the track is done
};

}  // namespace platform

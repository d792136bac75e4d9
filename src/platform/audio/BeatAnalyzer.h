// BeatAnalyzer: finds beats in mono music samples: onsets in a low band (kick), a middle band
// (snare) and a high band (hi-hat), each split off by biquad filters, and onsets of the whole
// signal's energy. The onsets are aubio's, found without the spectrum's phase
// (MagnitudeOnset). Hits carry the time of the beat in the analysed signal (corrected for the
// detector's measured bias), and are found at most Latency() seconds after that time.
// Analysis allocates only when the analyser is built or reset.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/Biquad.h"
#include "platform/audio/MagnitudeOnset.h"

namespace platform {

enum class BeatBand { Energy = 0, Kick = 1, Snare = 2, HiHat = 3 };

struct BeatHit {
    BeatBand band = BeatBand::Energy;
    double time = 0.0;  // seconds
};

class BeatAnalyzer {
  public:
    static constexpr int kBands = 4;
    static constexpr int kHop = 256;
    static constexpr int kWindow = 1024;

    static constexpr unsigned kAllBands = (1u << kBands) - 1;

    // Listens to the bands of `bands` (bit 1 << BeatBand); each band is analysed on its own,
    // so analysers of disjoint bands together find exactly what one of all bands finds.
    explicit BeatAnalyzer(int sampleRate, unsigned bands = kAllBands);
    ~BeatAnalyzer();
    BeatAnalyzer(const BeatAnalyzer&) = delete;
    BeatAnalyzer& operator=(const BeatAnalyzer&) = delete;

    // Starts over with fresh detectors: the next sample fed lies at `startTime` seconds.
    void Reset(double startTime);
    // Analyses `count` samples; writes up to `maxHits` hits and returns how many.
    int Feed(const float* mono, int count, BeatHit* hits, int maxHits);
    int sampleRate() const { return sampleRate_; }
    // How long after a beat's time its hit can come out.
    static double Latency() { return 0.15; }

  private:
    struct Band {
        std::array<Biquad, 2> filters;
        int filterCount = 0;
        MagnitudeOnset::Settings settings;
        std::unique_ptr<MagnitudeOnset> onset;
        std::array<float, kHop> in{};
        double bias = 0.0;
    };

    int sampleRate_;
    std::array<Band, kBands> bands_;
    int filled_ = 0;
    double startTime_ = 0.0;
    int64_t hopsDone_ = 0;
};

}  // namespace platform

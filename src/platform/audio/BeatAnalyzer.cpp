#include "platform/audio/BeatAnalyzer.h"

#include <cstddef>

#include "platform/audio/MagnitudeOnset.h"

namespace platform {

namespace {
struct BandSetup {
    const char* method;
    Biquad::Kind kinds[2];
    double freqs[2];
    int filterCount;
    float threshold;
    float minioiMs;
    float silenceDb;
    // Measured on the generated tracks (tests/audio/BeatAccuracyTest): added to aubio's
    // delay-corrected onset time to land on the true beat.
    double bias;
};

constexpr BandSetup kSetups[BeatAnalyzer::kBands] = {
    // Energy: the whole signal, only clear jumps.
    {"energy",
     {Biquad::Kind::LowPass, Biquad::Kind::LowPass},
     {0, 0},
     0,
     0.9f,
     180.0f,
     -30.0f,
     0.0},
    // Kick: below the bass line. The filters' delay makes aubio's onset 10 ms late.
    {"energy",
     {Biquad::Kind::LowPass, Biquad::Kind::LowPass},
     {110, 110},
     2,
     0.3f,
     120.0f,
     -30.0f,
     -0.010},
    // Snare: its noise above the melody and below the hi-hats; the silence gate drops the
    // hi-hats' weaker spill into this band.
    {"hfc",
     {Biquad::Kind::HighPass, Biquad::Kind::LowPass},
     {1800, 5000},
     2,
     0.6f,
     120.0f,
     -35.0f,
     0.0},
    // Hi-hat: the top.
    {"hfc",
     {Biquad::Kind::HighPass, Biquad::Kind::HighPass},
     {8000, 8000},
     2,
     0.3f,
     70.0f,
     -45.0f,
     -0.001},
};

}  // namespace

BeatAnalyzer::BeatAnalyzer(int sampleRate, unsigned bands) : sampleRate_(sampleRate) {
    for (int b = 0; b < kBands; ++b) {
        if (!(bands & (1u << b)))
            continue;
        const BandSetup& s = kSetups[b];
        Band& band = bands_[static_cast<size_t>(b)];
        band.filterCount = s.filterCount;
        for (int f = 0; f < s.filterCount; ++f)
            band.filters[static_cast<size_t>(f)].Set(s.kinds[f], sampleRate, s.freqs[f], 0.7071);
        band.settings = {s.method, kWindow, kHop, sampleRate, s.threshold, s.minioiMs, s.silenceDb};
        band.onset = std::make_unique<MagnitudeOnset>(band.settings);
        band.bias = s.bias;
    }
}

BeatAnalyzer::~BeatAnalyzer() = default;

void BeatAnalyzer::Reset(double startTime) {
    startTime_ = startTime;
    filled_ = 0;
    hopsDone_ = 0;
    // A fresh detector: what it heard before the reset has no bearing on what follows.
    for (Band& band : bands_) {
        for (Biquad& f : band.filters)
            f.Reset();
        if (band.onset)
            band.onset = std::make_unique<MagnitudeOnset>(band.settings);
    }
}

int BeatAnalyzer::Feed(const float* mono, int count, BeatHit* hits, int maxHits) {
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const float x = mono[i];
        for (Band& band : bands_) {
            if (!band.onset)
                continue;
            float y = x;
            for (int f = 0; f < band.filterCount; ++f)
                y = band.filters[static_cast<size_t>(f)].Process(y);
            band.in[static_cast<size_t>(filled_)] = y;
        }
        if (++filled_ < kHop)
            continue;
        filled_ = 0;
        ++hopsDone_;
        for (int b = 0; b < kBands; ++b) {
            Band& band = bands_[static_cast<size_t>(b)];
            if (!band.onset || !band.onset->Do(band.in.data()) || found >= maxHits)
                continue;
            const double t =
                startTime_ + static_cast<double>(band.onset->last()) / sampleRate_ + band.bias;
            hits[found++] = BeatHit{static_cast<BeatBand>(b), t};
        }
    }
    return found;
}

}  // namespace platform

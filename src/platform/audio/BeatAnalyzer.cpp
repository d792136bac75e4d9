#include "platform/audio/BeatAnalyzer.h"

#include <aubio/aubio.h>

#include <cstddef>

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

fvec_t* F(void* p) {
    return static_cast<fvec_t*>(p);
}
aubio_onset_t* O(void* p) {
    return static_cast<aubio_onset_t*>(p);
}
}  // namespace

BeatAnalyzer::BeatAnalyzer(int sampleRate) : sampleRate_(sampleRate) {
    out_ = new_fvec(1);
    for (int b = 0; b < kBands; ++b) {
        const BandSetup& s = kSetups[b];
        Band& band = bands_[static_cast<size_t>(b)];
        band.filterCount = s.filterCount;
        for (int f = 0; f < s.filterCount; ++f)
            band.filters[static_cast<size_t>(f)].Set(s.kinds[f], sampleRate, s.freqs[f], 0.7071);
        band.onset = new_aubio_onset(s.method, kWindow, kHop, static_cast<uint_t>(sampleRate));
        band.in = new_fvec(kHop);
        band.bias = s.bias;
        if (band.onset) {
            aubio_onset_set_threshold(O(band.onset), s.threshold);
            aubio_onset_set_minioi_ms(O(band.onset), s.minioiMs);
            aubio_onset_set_silence(O(band.onset), s.silenceDb);
        }
    }
}

BeatAnalyzer::~BeatAnalyzer() {
    for (Band& band : bands_) {
        if (band.onset)
            del_aubio_onset(O(band.onset));
        if (band.in)
            del_fvec(F(band.in));
    }
    if (out_)
        del_fvec(F(out_));
}

void BeatAnalyzer::Reset(double startTime) {
    startTime_ = startTime;
    filled_ = 0;
    hopsDone_ = 0;
    for (Band& band : bands_) {
        for (Biquad& f : band.filters)
            f.Reset();
        if (band.onset)
            aubio_onset_reset(O(band.onset));
    }
}

int BeatAnalyzer::Feed(const float* mono, int count, BeatHit* hits, int maxHits) {
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const float x = mono[i];
        for (Band& band : bands_) {
            float y = x;
            for (int f = 0; f < band.filterCount; ++f)
                y = band.filters[static_cast<size_t>(f)].Process(y);
            F(band.in)->data[filled_] = y;
        }
        if (++filled_ < kHop)
            continue;
        filled_ = 0;
        ++hopsDone_;
        for (int b = 0; b < kBands; ++b) {
            Band& band = bands_[static_cast<size_t>(b)];
            if (!band.onset)
                continue;
            aubio_onset_do(O(band.onset), F(band.in), F(out_));
            if (F(out_)->data[0] == 0.0f || found >= maxHits)
                continue;
            const double t =
                startTime_ +
                static_cast<double>(aubio_onset_get_last(O(band.onset))) / sampleRate_ + band.bias;
            hits[found++] = BeatHit{static_cast<BeatBand>(b), t};
        }
    }
    return found;
}

}  // namespace platform

// The magnitude-only onset detector against aubio's own onset object: on the generated
// tracks, split into the bands the beat analyser listens to, both must mark the same hops
// and place the same onsets, sample for sample.
#include <gtest/gtest.h>

#include <aubio/aubio.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioTestKit.h"
#include "engine/audio/AudioDecoder.h"
#include "platform/audio/Biquad.h"
#include "platform/audio/MagnitudeOnset.h"

namespace {
using namespace audiokit;
using platform::Biquad;

// Decodes a track, filters it down to one band, then walks it in hops of 256 samples, giving each
// hop to aubio's onset object and to MagnitudeOnset under the same settings. Both are fed in step
// from the first sample, because an onset decision depends on the hops before it. A hop is a
// mismatch when just one side reports an onset, or when both do and their positions differ.
struct BandCase {
    const char* name;
    const char* method;
    Biquad::Kind kinds[2];
    double freqs[2];
    int filterCount;
    float threshold, minioiMs, silenceDb;
};

// filterCount says how many of the two filter slots are used. The "whole" row sets it to 0, so its
// kinds and zero frequencies are never read. Two equal filters in series cut more steeply than
// one, while a high-pass at 1800 followed by a low-pass at 5000 leaves the range between them.
constexpr BandCase kBands[] = {
    {"whole", "energy", {Biquad::Kind::LowPass, Biquad::Kind::LowPass}, {0, 0}, 0, 0.9f, 180, -30},
    {"low",
     "energy",
     {Biquad::Kind::LowPass, Biquad::Kind::LowPass},
     {110, 110},
     2,
     0.3f,
     120,
     -30},
    {"middle",
     "hfc",
     {Biquad::Kind::HighPass, Biquad::Kind::LowPass},
     {1800, 5000},
     2,
     0.6f,
     120,
     -35},
    {"high",
     "hfc",
     {Biquad::Kind::HighPass, Biquad::Kind::HighPass},
     {8000, 8000},
     2,
     0.3f,
     70,
     -45},
    {"high, default gate",
     "hfc",
     {Biquad::Kind::HighPass, Biquad::Kind::HighPass},
     {6000, 6000},
     2,
     0.1f,
     50,
     -70},
};

void PrintTo(const BandCase& b, std::ostream* os) {
    *os << b.name;
}

// Returns the whole track as mono samples and hands back its sample rate through the pointer,
// which must not be null.
std::vector<float> DecodeMono(const fs::path& ogg, int* rate) {
    std::ifstream in(ogg, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    engine::AudioDecoder dec;
    EXPECT_TRUE(dec.Open(bytes.data(), bytes.size()));
    *rate = dec.sampleRate();
    // The spare 4096 samples give every read its full room, even the last one, which starts at the
    // end of the track and finds nothing.
    std::vector<float> mono(static_cast<size_t>(dec.frames()) + 4096);
    size_t n = 0;
    for (int got; (got = dec.ReadMono(mono.data() + n, 4096)) > 0;)
        n += static_cast<size_t>(got);
    // Drops the unused zeros at the end, which would otherwise be analysed as silence.
    mono.resize(n);
    return mono;
}

class MagnitudeOnsetMatchesAubio
    : public ::testing::TestWithParam<std::tuple<const char*, BandCase>> {};

TEST_P(MagnitudeOnsetMatchesAubio, SameOnsetsHopForHop) {
    const auto& [title, band] = GetParam();
    int rate = 0;
    std::vector<float> x =
        DecodeMono(Generated() / "Audio/BGM" / (std::string(title) + ".ogg"), &rate);
    ASSERT_GT(x.size(), 44100u);
    Biquad filters[2];
    for (int f = 0; f < band.filterCount; ++f)
        filters[f].Set(band.kinds[f], rate, band.freqs[f], 0.7071);
    // The filters carry state from sample to sample, so the signal has to pass through them once,
    // in order, from the start.
    for (float& s : x)
        for (int f = 0; f < band.filterCount; ++f)
            s = filters[f].Process(s);

    constexpr int kWin = 1024, kHop = 256;
    aubio_onset_t* ref = new_aubio_onset(band.method, kWin, kHop, static_cast<uint_t>(rate));
    ASSERT_NE(ref, nullptr);
    aubio_onset_set_threshold(ref, band.threshold);
    aubio_onset_set_minioi_ms(ref, band.minioiMs);
    aubio_onset_set_silence(ref, band.silenceDb);
    platform::MagnitudeOnset::Settings s;
    s.method = band.method;
    s.window = kWin;
    s.hop = kHop;
    s.sampleRate = rate;
    s.threshold = band.threshold;
    s.minioiMs = band.minioiMs;
    s.silenceDb = band.silenceDb;
    platform::MagnitudeOnset mine(s);
    ASSERT_TRUE(mine.ok());

    fvec_t* in = new_fvec(kHop);
    fvec_t* out = new_fvec(1);
    int onsets = 0, mismatches = 0;
    // A tail shorter than a hop is left out: 1000 samples would give three hops and leave 232
    // unread.
    for (size_t at = 0; at + kHop <= x.size(); at += kHop) {
        // aubio takes its input as an fvec_t, so the hop is copied for it, while MagnitudeOnset is
        // given a pointer into x.
        for (int i = 0; i < kHop; ++i)
            in->data[i] = x[at + static_cast<size_t>(i)];
        aubio_onset_do(ref, in, out);
        const bool refOnset = out->data[0] != 0.0f;
        const bool myOnset = mine.Do(x.data() + at);
        onsets += refOnset ? 1 : 0;
        if (refOnset != myOnset ||
            (refOnset && static_cast<int64_t>(aubio_onset_get_last(ref)) != mine.last())) {
            // Every mismatch is counted, but only the first five are described, so a long run of
            // them does not flood the output.
            if (++mismatches <= 5)
                ADD_FAILURE() << title << ", " << band.name << ": hop " << at / kHop << " aubio "
                              << refOnset << " at " << aubio_onset_get_last(ref) << ", ours "
                              << myOnset << " at " << mine.last();
        }
    }
    EXPECT_GT(onsets, 20) << "a band without onsets proves nothing";
    EXPECT_EQ(mismatches, 0);
    del_fvec(in);
    del_fvec(out);
    del_aubio_onset(ref);
}

// Three tracks combined with five bands make fifteen tests.
INSTANTIATE_TEST_SUITE_P(GeneratedTracks, MagnitudeOnsetMatchesAubio,
                         ::testing::Combine(::testing::Values("Pillar Hop", "Sky Roll",
                                                              "Coin Rush"),
                                            ::testing::ValuesIn(kBands)));

}  // namespace

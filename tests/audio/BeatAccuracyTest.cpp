// The beat detector measured on our own generated tracks, whose true drum times the
// generator wrote: kicks within 50 ms, and few false detections, band by band.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "AudioTestKit.h"
#include "engine/audio/AudioDecoder.h"
#include "platform/audio/BeatAnalyzer.h"

namespace {
using namespace audiokit;
using platform::BeatBand;

// Decodes a generated track to mono, feeds it block by block to a BeatAnalyzer and scores the hits
// of the drum bands against the times stored in the track's JSON file. Analyse sorts the hit times
// by band, Match pairs them with the truth, and the test bounds recall and false rate, more
// loosely for snare and hi-hat than for the kick. Energy hits have no list of true times, so only
// their number is checked.
struct Detected {
    std::vector<double> band[platform::BeatAnalyzer::kBands];
};

Detected Analyse(const fs::path& ogg) {
    std::ifstream in(ogg, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    engine::AudioDecoder dec;
    EXPECT_TRUE(dec.Open(bytes.data(), bytes.size()));
    platform::BeatAnalyzer a(dec.sampleRate());
    a.Reset(0.0);
    std::vector<float> mono(4096);
    platform::BeatHit hits[64];
    Detected d;
    // A short read is passed on with its real length, so the last partial block is analysed too;
    // zero or a negative count ends the loop.
    for (int got; (got = dec.ReadMono(mono.data(), 4096)) > 0;) {
        const int n = a.Feed(mono.data(), got, hits, 64);
        for (int i = 0; i < n; ++i)
            d.band[static_cast<int>(hits[i].band)].push_back(hits[i].time);
    }
    return d;
}

class BeatAccuracy : public ::testing::TestWithParam<const char*> {};

TEST_P(BeatAccuracy, KicksSnaresAndHatsAreFoundWhereTheyWerePlaced) {
    const std::string title = GetParam();
    const TrueBeats truth = LoadBeats(fs::path(QB_GENERATED_BEATS_DIR) / (title + ".json"));
    const Detected d = Analyse(Generated() / "Audio/BGM" / (title + ".ogg"));
    const Score kick = Match(truth.kick, d.band[static_cast<int>(BeatBand::Kick)], 0.05);
    const Score snare = Match(truth.snare, d.band[static_cast<int>(BeatBand::Snare)], 0.05);
    const Score hat = Match(truth.hihat, d.band[static_cast<int>(BeatBand::HiHat)], 0.05);
    const size_t energy = d.band[static_cast<int>(BeatBand::Energy)].size();
    for (auto [name, s] : {std::pair{"kick", kick}, {"snare", snare}, {"hihat", hat}}) {
        std::printf("%-12s %-6s found %3d/%3d (%.1f%%)  false %3d/%3d (%.1f%%)  offset %+.1f ms\n",
                    title.c_str(), name, s.found, s.truths, 100 * s.recall(), s.falseHits, s.hits,
                    100 * s.falseRate(), 1000 * s.meanOffset);
    }
    std::printf("%-12s energy %zu events\n", title.c_str(), energy);
    EXPECT_GE(kick.recall(), 0.95);
    EXPECT_LE(kick.falseRate(), 0.05);
    // The mean is signed, so early and late hits cancel and a constant shift remains: kicks all
    // found 12 ms late would pass the 50 ms match and fail here.
    EXPECT_LT(std::fabs(kick.meanOffset), 0.010) << "the bias correction is off";
    EXPECT_GE(snare.recall(), 0.90);
    EXPECT_LE(snare.falseRate(), 0.10);
    EXPECT_GE(hat.recall(), 0.85);
    EXPECT_LE(hat.falseRate(), 0.10);
    // The division truncates and the comparison is strict, so 160 kicks ask for at least 21 energy
    // events.
    EXPECT_GT(energy, truth.kick.size() / 8);
}

INSTANTIATE_TEST_SUITE_P(GeneratedTracks, BeatAccuracy,
                         ::testing::Values("Pillar Hop", "Sky Roll", "Coin Rush"));

}  // namespace

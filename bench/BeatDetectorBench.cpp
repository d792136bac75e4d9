// Beat detection cost per second of music: the four-band analysis alone (decoded samples in
// memory), and decoding plus analysis as the game runs it. Compare with aubio's own
// command-line tool on the same file: bench/beat_vs_aubioonset.sh.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "platform/audio/BeatAnalyzer.h"

namespace {

// The file is read on the first call and kept for the life of the process, so later calls hand
// back the same bytes without touching the disk.
const std::vector<unsigned char>& TrackBytes() {
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream in(std::string(QB_GENERATED_ASSETS_DIR) + "/Audio/BGM/Pillar Hop.ogg",
                         std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// Decodes the whole track once and keeps the mono samples, so BM_AnalyseOneSecond can fetch them
// before its timed loop and measure analysis without decoding.
const std::vector<float>& TrackSamples() {
    static const std::vector<float> mono = [] {
        engine::AudioDecoder d;
        d.Open(TrackBytes().data(), TrackBytes().size());
        std::vector<float> m(static_cast<size_t>(d.frames()));
        size_t n = 0;
        for (int got; (got = d.ReadMono(m.data() + n, 4096)) > 0;)
            n += static_cast<size_t>(got);
        // The buffer was sized from frames(), but n counts what the decoder delivered. Cutting to
        // n keeps a zero-filled tail from being analysed as silence.
        m.resize(n);
        return m;
    }();
    return mono;
}

void BM_AnalyseOneSecond(benchmark::State& state) {
    const std::vector<float>& m = TrackSamples();
    platform::BeatAnalyzer a(44100);
    platform::BeatHit hits[64];
    size_t at = 0;
    a.Reset(0.0);
    for (auto _ : state) {
        // Only whole seconds are fed. With 100000 samples, at takes 0 and 44100; at 88200 the next
        // second would end at 132300, so it goes back to 0. The analyzer is reset with it, so the
        // jump is not taken as continuous sound.
        if (at + 44100 > m.size()) {
            at = 0;
            a.Reset(0.0);
        }
        benchmark::DoNotOptimize(a.Feed(m.data() + at, 44100, hits, 64));
        at += 44100;
    }
    state.SetLabel("per second of audio");
}
BENCHMARK(BM_AnalyseOneSecond)->Unit(benchmark::kMicrosecond);

void BM_DecodeAndAnalyseWholeTrack(benchmark::State& state) {
    std::vector<float> buf(4096);
    platform::BeatHit hits[64];
    double seconds = 0.0;
    for (auto _ : state) {
        engine::AudioDecoder d;
        d.Open(TrackBytes().data(), TrackBytes().size());
        // Decoder and analyzer are built anew in each iteration, so their setup is part of the
        // measured time.
        platform::BeatAnalyzer a(d.sampleRate());
        a.Reset(0.0);
        for (int got; (got = d.ReadMono(buf.data(), 4096)) > 0;)
            benchmark::DoNotOptimize(a.Feed(buf.data(), got, hits, 64));
        seconds = static_cast<double>(d.frames()) / d.sampleRate();
    }
    state.counters["audio_s"] = seconds;
    // kIsRate divides the total by the measured time: a 120 second track analysed 10 times in 2
    // seconds gives 600.
    state.counters["x_realtime"] = benchmark::Counter(
        seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAndAnalyseWholeTrack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Renders notes and noise bursts one sample at a time and mixes them into a float buffer. AddNote
 * and AddNoise add to what is already there, so sounds can overlap; Normalize belongs last, since
 * sums can pass 1 and its curve is not linear. Each sample goes from oscillator or noise through
 * an optional filter, the envelope and the gain to Pcm::Add. Phase, filter state and seed are
 * local to a call, so one sound does not disturb another.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Rounds up to whole frames before multiplying by the channels, so a frame is never split: 0.5 s
// of stereo is 22050 frames, 44100 floats.
Pcm::Pcm(int ch, double seconds)
    : channels(ch), data(static_cast<size_t>(std::ceil(seconds * kRate)) * ch, 0.0f) {}

void Pcm::Add(int64_t i, float v, float pan) {
    // Samples outside the buffer are dropped, so a note may run past the end.
    if (i < 0 || i >= frames())
        return;
    if (channels == 1) {
        data[static_cast<size_t>(i)] += v;
        return;
    }
    // Equal-power pan. The factor 1.4142 brings the centre back to a gain of about 1 on both
    // sides, so a hard-panned side gets about 1.41.
    const float l = std::sqrt(0.5f * (1.0f - pan)), r = std::sqrt(0.5f * (1.0f + pan));
    data[static_cast<size_t>(i * 2)] += v * l * 1.4142f;
    data[static_cast<size_t>(i * 2 + 1)] += v * r * 1.4142f;
}

void Pcm::Normalize(float peak) {
    float m = 0.0f;
    for (float v : data)
        m = std::max(m, std::fabs(v));
    // Silence stays as it is and would otherwise divide by zero.
    if (m <= 0.0f)
        return;
    const float k = peak / m;
    for (float& v : data)
        v = std::tanh(v * k * 1.1f) / std::tanh(1.1f);
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float Osc(Wave w, double p) {
    // Keeps the fraction only, so callers can let the phase grow without wrapping it.
    p -= std::floor(p);
    switch (w) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * M_PI * p));
        case Wave::Square:
            return p < 0.5 ? 0.7f : -0.7f;
        case Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0) * 0.7f;
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }
    return 0.0f;
}

float Noise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly; divided by 2^23 they span 0 to just under 2.
    return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
}

void Svf::Tune(double cutoffHz, double resonance) {
    // The cap of kRate / 6 (7350 Hz) holds f at 1 or less, because this filter turns unstable as f
    // grows.
    f = 2.0 * std::sin(M_PI * std::min(cutoffHz, kRate / 6.0) / kRate);
    q = 1.0 / std::max(0.5, resonance);
}

// The order matters: low uses the previous band, high the new low, and band the new high.
void Svf::Process(double x) {
    low += f * band;
    high = x - low - q * band;
    band += f * high;
}

void AddNote(Pcm& out, double start, const Note& n) {
    const int64_t first = static_cast<int64_t>(start * kRate);
    const int64_t count = static_cast<int64_t>(n.length * kRate);
    double phase = 0.0, phase2 = 0.0;
    Svf filter;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double hz = n.hz;
        if (n.hzEnd > 0.0)
            hz = n.hzEnd + (n.hz - n.hzEnd) * std::exp(-t / n.sweepTime);
        if (n.vibratoHz > 0.0)
            hz *= 1.0 + n.vibratoDepth * std::sin(2.0 * M_PI * n.vibratoHz * t);
        // Phase is accumulated, not computed from t, so a changing pitch causes no jumps in the
        // wave. In a sweep from 140 to 45 Hz with sweepTime 0.04, the pitch is about 80 Hz after
        // 0.04 s.
        phase += hz / kRate;
        double v = Osc(n.wave, phase);
        if (n.detune != 0.0) {
            phase2 += hz * std::pow(2.0, n.detune / 12.0) / kRate;
            v = 0.5 * (v + Osc(n.wave, phase2));
        }
        double env =
            t < n.attack
                ? t / n.attack
                : (t < n.attack + n.hold ? 1.0 : std::exp(-(t - n.attack - n.hold) / n.decay));
        // A short fade at the end avoids a click.
        const double tail = n.length - t;
        if (tail < 0.01)
            env *= tail / 0.01;
        if (n.cutoff > 0.0) {
            // The cutoff follows the envelope from 40% to 100%: 2500 Hz at full level falls
            // towards 1000 Hz. Retuning keeps the filter's state.
            filter.Tune(n.cutoff * (0.4 + 0.6 * env), 0.8);
            filter.Process(v);
            v = filter.low;
        }
        out.Add(first + i, static_cast<float>(v * env) * n.gain, n.pan);
    }
}

// The seed is a copy, so the same arguments give the same burst. A hpHz or lpHz of 0 skips that
// filter; with both set, the band between them remains.
void AddNoise(Pcm& out, double start, double length, double attack, double decay, double hpHz,
              double lpHz, float gain, float pan, uint32_t seed) {
    const int64_t first = static_cast<int64_t>(start * kRate);
    const int64_t count = static_cast<int64_t>(length * kRate);
    Svf hp, lp;
    hp.Tune(hpHz, 0.7);
    lp.Tune(lpHz, 0.7);
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = Noise(seed);
        if (hpHz > 0.0) {
            hp.Process(v);
            v = hp.high;
        }
        if (lpHz > 0.0) {
            lp.Process(v);
            v = lp.low;
        }
        double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        const double tail = length - t;
        if (tail < 0.005)
            env *= tail / 0.005;
        out.Add(first + i, static_cast<float>(v * env) * gain, pan);
    }
}

}  // namespace synth

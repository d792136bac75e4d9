// Synth: the building blocks of the generated sounds: oscillators, envelopes, noise, a
// state-variable filter and mixing into float buffers. Everything is deterministic (a fixed
// noise seed per call), so a build always makes the same files.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle };

// Interleaved float samples.
struct Pcm {
    int channels = 1;
    std::vector<float> data;

    Pcm(int ch, double seconds);
    int64_t frames() const { return static_cast<int64_t>(data.size()) / channels; }
    // Adds `v` at frame `i` with a pan of -1 (left) .. 1 (right).
    void Add(int64_t i, float v, float pan = 0.0f);
    // Scales so the loudest sample is `peak`, softly limiting the tops.
    void Normalize(float peak);
};

double MidiHz(double note);
float Osc(Wave w, double phaseCycles);
// White noise in -1..1 from a running seed.
float Noise(uint32_t& seed);

// Chamberlin state-variable filter; lp/hp/bp outputs after each Process.
struct Svf {
    double f = 0.1, q = 0.7, low = 0.0, band = 0.0, high = 0.0;
    void Tune(double cutoffHz, double resonance);
    void Process(double x);
};

// One note: a waveform sweeping from hz to hzEnd with an attack/decay envelope, a low-pass
// cutoff that can fall with the envelope, and vibrato.
struct Note {
    Wave wave = Wave::Sine;
    double hz = 440.0;
    double hzEnd = 0.0;      // 0: no sweep
    double sweepTime = 0.1;  // seconds of an exponential sweep
    double attack = 0.005;
    double decay = 0.2;   // exponential decay time constant
    double hold = 0.0;    // seconds at full level before the decay
    double length = 0.5;  // seconds rendered
    double cutoff = 0.0;  // 0: unfiltered
    double vibratoHz = 0.0, vibratoDepth = 0.0;
    double detune = 0.0;  // a second oscillator this many semitones off
    float gain = 0.5f;
    float pan = 0.0f;
};

void AddNote(Pcm& out, double start, const Note& n);
// A burst of filtered noise (snares, hats, steps, cracks).
void AddNoise(Pcm& out, double start, double length, double attack, double decay, double hpHz,
              double lpHz, float gain, float pan, uint32_t seed);

}  // namespace synth

/*
 * Turns a style (tempo, key, chord list, seed) into a stereo mix plus the times of its drum hits.
 * Compose walks the bars in order, decides from the bar number which parts play, and adds each
 * part straight into one shared buffer. Each call that draws a drum is paired with a push of the
 * same time, and that pairing keeps the lists true to the sound. One seed counter runs through the
 * snares and hats, so the same style gives the same sequence of noise seeds.
 */
#include "TrackComposer.h"

#include <cmath>

using synth::AddNoise;
using synth::AddNote;
using synth::MidiHz;
using synth::Note;
using synth::Wave;

namespace {

void Kick(synth::Pcm& p, double t) {
    Note n;
    n.wave = Wave::Sine;
    n.hz = 160;
    n.hzEnd = 48;
    n.sweepTime = 0.03;
    n.attack = 0.001;
    n.decay = 0.13;
    n.length = 0.4;
    n.gain = 0.95f;
    AddNote(p, t, n);
    // The noise seed is fixed at 5, so kicks share one click, while snares and hats get a new seed
    // per hit.
    AddNoise(p, t, 0.01, 0.0002, 0.002, 1000, 0, 0.25f, 0.0f, 5);
}

void Snare(synth::Pcm& p, double t, unsigned seed) {
    Note n;
    n.wave = Wave::Triangle;
    n.hz = 200;
    n.hzEnd = 170;
    n.sweepTime = 0.03;
    n.attack = 0.001;
    n.decay = 0.05;
    n.length = 0.2;
    n.gain = 0.45f;
    AddNote(p, t, n);
    AddNoise(p, t, 0.25, 0.001, 0.07, 1200, 0, 0.6f, 0.05f, seed);
}

void Hat(synth::Pcm& p, double t, bool open, unsigned seed) {
    AddNoise(p, t, open ? 0.3 : 0.06, 0.0005, open ? 0.09 : 0.018, 7000, 0, open ? 0.2f : 0.24f,
             0.25f, seed);
}

}  // namespace

ComposedTrack TrackComposer::Compose(const TrackStyle& s) {
    const double beat = 60.0 / s.bpm;
    const double bar = 4.0 * beat;
    ComposedTrack out;
    // The extra second leaves room for tails: at 120 bpm 32 bars take 64 s, and the last pad is
    // 0.3 s longer than its bar.
    out.pcm = synth::Pcm(2, s.bars * bar + 1.0);
    const int third = s.minor ? 3 : 4;
    unsigned seed = s.seed * 7919u;
    // The list must hold at least one chord, since n divides the bar number; a short list repeats.
    const int n = static_cast<int>(s.progression.size());

    for (int b = 0; b < s.bars; ++b) {
        const double t0 = b * bar;
        const int root = s.key + s.progression[static_cast<size_t>(b % n)];
        // Sections: intro 4 bars, groove, a 4-bar break two thirds in, an outro of 2 bars.
        const bool intro = b < 4;
        // Rounds down to a multiple of four so the break starts on a phrase: 32 bars give 21, then
        // 20, so bars 20 to 23.
        const int breakStart = (s.bars * 2 / 3) & ~3;
        const bool brk = b >= breakStart && b < breakStart + 4;
        const bool outro = b >= s.bars - 2;
        const bool arpOn = (b >= 12 && !outro) || brk;
        const bool drums = !intro && !brk && !outro;
        const bool syncopated = (b / 4) % 2 == 1;

        // Pad: the chord, slow attack, across the stereo field.
        for (int k = 0; k < 3; ++k) {
            const int m = root + (k == 0 ? 0 : (k == 1 ? third : 7)) + 12;
            Note pad;
            pad.wave = Wave::Saw;
            pad.hz = MidiHz(m);
            pad.attack = 0.25;
            pad.hold = bar - 0.3;
            pad.decay = 0.3;
            pad.length = bar + 0.3;
            pad.cutoff = 1400;
            pad.detune = 0.1;
            pad.gain = 0.07f;
            pad.pan = -0.5f + 0.5f * k;
            AddNote(out.pcm, t0, pad);
        }
        // Drums.
        if (drums) {
            const double kickBeats[2][4] = {{0, 1, 2, 3}, {0, 1.5, 2, 3}};
            for (double kb : kickBeats[syncopated ? 1 : 0]) {
                Kick(out.pcm, t0 + kb * beat);
                out.kicks.push_back(t0 + kb * beat);
            }
            for (double sb : {1.0, 3.0}) {
                Snare(out.pcm, t0 + sb * beat, ++seed);
                out.snares.push_back(t0 + sb * beat);
            }
            for (int e = 0; e < 8; ++e) {
                const double t = t0 + e * 0.5 * beat;
                Hat(out.pcm, t, e == 7, ++seed);
                out.hats.push_back(t);
            }
        } else if (intro || brk) {
            // Hats alone keep time in the intro and the break.
            for (int e = 1; e < 8; e += 2) {
                const double t = t0 + e * 0.5 * beat;
                Hat(out.pcm, t, false, ++seed);
                out.hats.push_back(t);
            }
        } else if (outro && b == s.bars - 1) {
            Kick(out.pcm, t0);
            out.kicks.push_back(t0);
        }
        // Bass: off-beat eighths, a soft attack, above the kick's range.
        if (!intro && !brk) {
            for (int e = 1; e < 8; e += 2) {
                Note bass;
                bass.wave = Wave::Saw;
                bass.hz = MidiHz(root - 12 + (e == 5 ? 12 : 0));
                bass.attack = 0.02;
                bass.decay = 0.12;
                bass.length = 0.5 * beat;
                bass.cutoff = 700;
                bass.gain = 0.22f;
                AddNote(out.pcm, t0 + e * 0.5 * beat, bass);
            }
        }
        // Arpeggio: chord tones in sixteenths, bouncing left and right.
        if (arpOn) {
            const int tones[4] = {0, third, 7, 12};
            for (int k = 0; k < 16; ++k) {
                Note a;
                a.wave = Wave::Triangle;
                // Steps of three through four tones touch each tone once per beat; in bar 0 the
                // order is root, octave, fifth, third, and adding b moves the starting tone along
                // with each bar.
                a.hz = MidiHz(root + 24 + tones[(k * 3 + b) % 4]);
                a.attack = 0.006;
                a.decay = 0.08;
                a.length = 0.25 * beat;
                a.gain = 0.07f;
                a.pan = (k % 2) ? 0.4f : -0.4f;
                AddNote(out.pcm, t0 + k * 0.25 * beat, a);
            }
        }
    }
    // Runs after the last bar, because the parts add up in one buffer and the peak is not known
    // before then.
    out.pcm.Normalize(0.85f);
    return out;
}

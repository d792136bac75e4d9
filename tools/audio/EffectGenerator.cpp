#include "EffectGenerator.h"

using synth::AddNoise;
using synth::AddNote;
using synth::MidiHz;
using synth::Note;
using synth::Pcm;
using synth::Wave;

namespace {

Note Tone(Wave w, double hz, double length, double decay, float gain) {
    Note n;
    n.wave = w;
    n.hz = hz;
    n.length = length;
    n.decay = decay;
    n.gain = gain;
    return n;
}

// A refused tap: two low, buzzy blips going down.
Pcm WarningClick() {
    Pcm p(1, 0.22);
    Note n = Tone(Wave::Square, 330, 0.08, 0.05, 0.5f);
    n.cutoff = 2500;
    AddNote(p, 0.0, n);
    n.hz = 247;
    AddNote(p, 0.1, n);
    return p;
}

// An accepted tap: a short, smooth sine beep.
Pcm NormalClick() {
    Pcm p(1, 0.12);
    Note n = Tone(Wave::Sine, 1046.5, 0.11, 0.035, 0.7f);
    n.attack = 0.004;
    AddNote(p, 0.0, n);
    return p;
}

// A roll onto the next unit: a soft tap with a little body.
Pcm Step() {
    Pcm p(1, 0.09);
    AddNoise(p, 0.0, 0.08, 0.001, 0.015, 300, 3000, 0.5f, 0.0f, 11);
    Note n = Tone(Wave::Sine, 180, 0.08, 0.02, 0.5f);
    n.hzEnd = 90;
    n.sweepTime = 0.02;
    AddNote(p, 0.0, n);
    return p;
}

// A landing: a low thud with a puff of dust.
Pcm Land() {
    Pcm p(1, 0.3);
    Note n = Tone(Wave::Sine, 140, 0.28, 0.08, 0.9f);
    n.hzEnd = 45;
    n.sweepTime = 0.04;
    AddNote(p, 0.0, n);
    AddNoise(p, 0.0, 0.15, 0.002, 0.03, 80, 900, 0.5f, 0.0f, 21);
    return p;
}

// Hitting the wall: a bright crack with glassy, inharmonic ringing.
Pcm DeadHit() {
    Pcm p(1, 0.45);
    AddNoise(p, 0.0, 0.2, 0.0005, 0.03, 1500, 0, 0.8f, 0.0f, 31);
    for (double hz : {1870.0, 2630.0, 3410.0, 4790.0}) {
        Note n = Tone(Wave::Sine, hz, 0.42, 0.1, 0.12f);
        AddNote(p, 0.002, n);
    }
    Note thump = Tone(Wave::Triangle, 110, 0.2, 0.05, 0.4f);
    AddNote(p, 0.0, thump);
    return p;
}

// A coin picked up: a bright two-note ding.
Pcm Coin() {
    Pcm p(1, 0.4);
    Note n = Tone(Wave::Square, MidiHz(83), 0.08, 0.06, 0.35f);
    n.cutoff = 6000;
    AddNote(p, 0.0, n);
    n.hz = MidiHz(88);
    n.length = 0.3;
    n.decay = 0.12;
    AddNote(p, 0.07, n);
    return p;
}

// Through the wall: a quick rising chime.
Pcm Score() {
    Pcm p(1, 0.55);
    const double notes[] = {76, 80, 83, 88};
    for (int i = 0; i < 4; ++i) {
        Note n = Tone(Wave::Triangle, MidiHz(notes[i]), 0.3, 0.1, 0.4f);
        AddNote(p, i * 0.055, n);
        Note bell = Tone(Wave::Sine, MidiHz(notes[i]) * 2.76, 0.2, 0.05, 0.08f);
        AddNote(p, i * 0.055, bell);
    }
    return p;
}

// Take-off: an upward sweep, longer and higher the stronger the jump.
Pcm Jump(int strength) {
    const double len = 0.12 + 0.06 * strength;
    Pcm p(1, len + 0.02);
    Note n = Tone(Wave::Square, 280.0 - 25.0 * strength, len, len * 0.6, 0.35f);
    n.hzEnd = 600.0 + 240.0 * strength;
    n.sweepTime = len * 0.5;
    n.cutoff = 3500;
    if (strength == 3) {
        n.vibratoHz = 18;
        n.vibratoDepth = 0.03;
    }
    AddNote(p, 0.0, n);
    return p;
}

// Coins received: a cascade of small dings.
Pcm BuyCoin() {
    Pcm p(1, 0.8);
    const double notes[] = {84, 88, 91, 96, 91, 96};
    for (int i = 0; i < 6; ++i) {
        Note n = Tone(Wave::Square, MidiHz(notes[i]), 0.25, 0.07, 0.25f);
        n.cutoff = 7000;
        n.pan = 0.0f;
        AddNote(p, i * 0.07, n);
    }
    return p;
}

// An unlock: a bell arpeggio, inharmonic partials, spread left to right.
Pcm Bell() {
    Pcm p(2, 2.2);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double f = MidiHz(notes[i]);
        const float pan = -0.6f + 0.4f * static_cast<float>(i);
        const double ratios[] = {1.0, 2.0, 2.76, 5.4};
        const float gains[] = {0.35f, 0.15f, 0.12f, 0.05f};
        for (int k = 0; k < 4; ++k) {
            Note n = Tone(Wave::Sine, f * ratios[k], 1.6, 0.5 / (1.0 + k), gains[k]);
            n.attack = 0.002;
            n.pan = pan;
            AddNote(p, i * 0.12, n);
        }
    }
    return p;
}

// A new best score: a brass fanfare (bright saws opening their filter), then a held chord.
Pcm Brass() {
    Pcm p(2, 2.6);
    auto chord = [&](double start, double len, std::initializer_list<double> notes) {
        float pan = -0.5f;
        for (double m : notes) {
            Note n = Tone(Wave::Saw, MidiHz(m), len, len * 0.8, 0.18f);
            n.attack = 0.04;
            n.hold = len * 0.4;
            n.cutoff = 2800;
            n.detune = 0.08;
            n.vibratoHz = 5.5;
            n.vibratoDepth = 0.004;
            n.pan = pan;
            pan += 0.5f;
            AddNote(p, start, n);
        }
    };
    chord(0.0, 0.18, {60, 64, 67});
    chord(0.2, 0.18, {60, 64, 67});
    chord(0.4, 0.3, {65, 69, 72});
    chord(0.75, 1.8, {67, 72, 76});
    return p;
}

}  // namespace

std::vector<GeneratedEffect> GenerateEffects() {
    std::vector<GeneratedEffect> out;
    out.push_back({"Audio/FX/Buttons_04", WarningClick()});
    out.push_back({"Audio/FX/8BIT RETRO Beep Smooth Sine (mono)", NormalClick()});
    out.push_back({"Audio/FX/Walk 2 Foot 1", Step()});
    out.push_back({"Audio/FX/Land 2", Land()});
    out.push_back({"Audio/FX/Ice Footstep 2", DeadHit()});
    out.push_back({"Audio/FX/Tie game 3", Coin()});
    out.push_back({"Audio/FX/DM-CGS-32", Score()});
    out.push_back({"Audio/FX/Jump/Jump 9", Jump(0)});
    out.push_back({"Audio/FX/Jump/Arcade Game Jump 1", Jump(1)});
    out.push_back({"Audio/FX/Jump/Arcade Game Jump 10", Jump(2)});
    out.push_back({"Audio/FX/Jump/Arcade Game Jump 11", Jump(3)});
    out.push_back({"Audio/FX/Coin 2", BuyCoin()});
    out.push_back({"Audio/FX/MUSIC_EFFECT_Bell_Voice_Positive_06_stereo", Bell()});
    out.push_back({"Audio/FX/MUSIC_EFFECT_Orchestral_Brass_Positive_09_stereo", Brass()});
    for (GeneratedEffect& e : out)
        e.pcm.Normalize(0.8f);
    return out;
}

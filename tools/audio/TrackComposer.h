// TrackComposer: writes an upbeat music track (kick, snare, hi-hats, bass, pads and an
// arpeggio in sections) and knows, because it placed them, the true time of every drum hit:
// the reference the beat detector is measured against.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

struct TrackStyle {
    std::string title;
    double bpm = 120.0;
    int bars = 32;
    int key = 57;                  // MIDI root
    std::vector<int> progression;  // chord roots, semitones from the key, one per bar
    bool minor = true;
    unsigned seed = 1;
};

struct ComposedTrack {
    synth::Pcm pcm{2, 0.0};
    std::vector<double> kicks, snares, hats;
};

class TrackComposer {
  public:
    static ComposedTrack Compose(const TrackStyle& style);
};

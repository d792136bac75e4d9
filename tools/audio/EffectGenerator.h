// EffectGenerator: makes each of the game's sound effects from the synth, by its resource
// path, each sounding like its role (clicks, steps, a thud, a crack, blips, chimes, a bell, a
// brass fanfare).
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

struct GeneratedEffect {
    std::string path;  // resource path, no extension
    synth::Pcm pcm;
};

std::vector<GeneratedEffect> GenerateEffects();

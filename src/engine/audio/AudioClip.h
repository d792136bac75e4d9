// AudioClip: a sound resource by path ("Audio/FX/Land 2") with its name (the last part of the
// path), its length in seconds and its data: effects are decoded once into PCM (and a device
// buffer when a device exists), music keeps its encoded bytes and is streamed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string path;
    double length = 0.0;
    std::string name;
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    bool streamed = false;
    // Encoded OGG Vorbis bytes (streamed clips).
    std::shared_ptr<const std::vector<unsigned char>> encoded;
    // Decoded interleaved PCM (effects).
    std::vector<int16_t> pcm;
    unsigned int alBuffer = 0;  // 0: no device buffer
};

}  // namespace engine

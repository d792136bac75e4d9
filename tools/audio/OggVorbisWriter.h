// OggVorbisWriter: encodes float samples into an OGG Vorbis file with libvorbis.
#pragma once

#include <string>

#include "Synth.h"

class OggVorbisWriter {
  public:
    // quality: libvorbis VBR quality, -0.1 .. 1.
    static bool Write(const std::string& path, const synth::Pcm& pcm, float quality);
};

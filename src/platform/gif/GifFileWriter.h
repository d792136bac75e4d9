// GifFileWriter: an animated GIF89a from frames of palette indices, all sharing one global
// palette, with a frame delay and the loop count in the application extension (0: forever).
// Frames after the first hold only the rectangle that changed; the decoded picture of every
// frame is exactly its indices.
// The file appears whole or not at all: the bytes go to `path.tmp`, are synced, and the temp
// file is renamed over `path`. Builds without giflib (the browser) report that no file can be
// written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gif/GifQuantizer.h"

namespace platform {

struct GifAnimation {
    int width = 0;
    int height = 0;
    int delayCentiseconds = 50;
    int loopCount = 0;  // 0 loops forever
    GifPalette palette;
    std::vector<const uint8_t*> frames;  // width x height indices each, rows from the top
    // Store only what changed from the frame before (palette entry `palette.size`, when
    // free, marks unchanged pixels as transparent).
    bool optimizeFrames = true;
};

class GifFileWriter {
  public:
    // The GIF's bytes; empty and `error` set when giflib refuses.
    static std::string Encode(const GifAnimation& animation, std::string* error);
    // Encodes and writes atomically; false with `error` naming the path and the reason.
    static bool Write(const std::string& path, const GifAnimation& animation, std::string* error);
};

}  // namespace platform

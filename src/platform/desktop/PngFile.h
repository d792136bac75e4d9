// PngFile: RGBA pixels written as a PNG file by our own code (stored deflate blocks, no
// library), for pictures made without a GPU: the share's screenshot in headless runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class PngFile {
  public:
    // width x height RGBA pixels, rows from the top; false with `error` naming the reason.
    static bool Write(const std::filesystem::path& file, const uint8_t* rgba, int width, int height,
                      std::string* error);
    // The same file's bytes.
    static std::string Encode(const uint8_t* rgba, int width, int height);
};

}  // namespace platform

// GlFontAtlas: the printable ASCII glyphs of one TrueType font, rasterised once into a texture
// (white, coverage in alpha) with their metrics, so a label of any size is a row of quads.
// The metrics are also handed out as UiFontMetrics for the screen UI's layout.
#pragma once

#include <GLES3/gl3.h>

#include <stb_truetype.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ui/UiFontMetrics.h"

namespace engine {

class GlFontAtlas {
  public:
    struct Quad {
        float x0, y0, x1, y1;  // baked pixels from the pen, y down
        float s0, t0, s1, t1;  // texture coordinates
    };

    GlFontAtlas() = default;
    GlFontAtlas(const GlFontAtlas&) = delete;
    GlFontAtlas& operator=(const GlFontAtlas&) = delete;
    ~GlFontAtlas();

    bool Load(const std::filesystem::path& fontFile, std::string* error);
    bool loaded() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }
    // The height glyphs were rasterised at; sizes scale from it.
    float pixelHeight() const { return pixelHeight_; }
    // Height of the digits above the baseline, in baked pixels.
    float digitHeight() const { return digitHeight_; }

    // The quad of `c` with the pen at *x, which advances; false for a character without one.
    bool Glyph(uint32_t codepoint, float* x, Quad* quad) const;
    float Measure(std::string_view text) const;
    // The same glyphs as plain data, for laying out screen text.
    const UiFontMetrics& metrics() const { return metrics_; }

  private:
    static constexpr int kFirst = UiFontMetrics::kFirst;
    static constexpr int kCount = UiFontMetrics::kCount;
    static constexpr int kSize = 1024;

    stbtt_bakedchar chars_[kCount] = {};
    GLuint texture_ = 0;
    float pixelHeight_ = 0.0f;
    float digitHeight_ = 0.0f;
    UiFontMetrics metrics_;
};

}  // namespace engine

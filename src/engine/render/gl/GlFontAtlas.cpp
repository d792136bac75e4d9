/*
 * Bakes a font's glyphs into a square coverage bitmap, uploads it as a texture and answers layout
 * questions from the baked table. Load fills chars_ first, because the digit height and the
 * exported metrics are both read back through Glyph. Measure runs the same pen over a string, so
 * its widths agree with the quads drawn.
 */
#include "engine/render/gl/GlFontAtlas.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/gl/GlTextureCache.h"

namespace engine {

GlFontAtlas::~GlFontAtlas() {
    if (texture_)
        glDeleteTextures(1, &texture_);
}

bool GlFontAtlas::Load(const std::filesystem::path& fontFile, std::string* error) {
    std::ifstream in(fontFile, std::ios::binary);
    if (!in) {
        *error = "cannot read font " + fontFile.string();
        return false;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::vector<unsigned char> coverage(static_cast<size_t>(kSize * kSize));
    // Large enough for crisp score digits, small enough that every glyph fits the atlas.
    for (float height : {112.0f, 88.0f, 64.0f}) {
        // The result is positive only when all the glyphs fitted; otherwise the next smaller
        // height is tried and overwrites chars_.
        const int rows = stbtt_BakeFontBitmap(data.data(), 0, height, coverage.data(), kSize, kSize,
                                              kFirst, kCount, chars_);
        if (rows > 0) {
            pixelHeight_ = height;
            break;
        }
    }
    if (pixelHeight_ <= 0.0f) {
        *error = "font " + fontFile.string() + " is not a usable TrueType font";
        return false;
    }
    // All bytes start at 255, so writing just the alpha byte leaves white pixels with varying
    // coverage.
    std::vector<unsigned char> rgba(static_cast<size_t>(kSize * kSize * 4), 255);
    for (size_t i = 0; i < coverage.size(); ++i)
        rgba[i * 4 + 3] = coverage[i];
    texture_ = GlTextureCache::Upload(kSize, kSize, rgba.data(), true);
    float x = 0.0f;
    Quad q{};
    // With y down and the baseline at 0, a top edge of -70 means digits 70 pixels high.
    if (Glyph('0', &x, &q))
        digitHeight_ = -q.y0;

    metrics_.pixelHeight = pixelHeight_;
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // The font's descent is normally negative, hence the sign change. An ascent of 1500,
        // descent of -500 and gap of 100 at 88 pixels give a scale of 0.044, so 66, 22 and a line
        // height of 92.4.
        const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight_);
        metrics_.ascent = static_cast<float>(ascent) * scale;
        metrics_.descent = static_cast<float>(-descent) * scale;
        metrics_.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    } else {
        metrics_.ascent = pixelHeight_ * 0.8f;
        metrics_.descent = pixelHeight_ * 0.2f;
        metrics_.lineHeight = pixelHeight_ * 1.15f;
    }
    for (int i = 0; i < kCount; ++i) {
        // The pen restarts at 0 for each glyph, so what it holds afterwards is that glyph's own
        // advance.
        float pen = 0.0f;
        Glyph(static_cast<uint32_t>(kFirst + i), &pen, &q);
        metrics_.glyphs[static_cast<size_t>(i)] = {pen,  q.x0, q.y0, q.x1, q.y1,
                                                   q.s0, q.t0, q.s1, q.t1};
    }
    return true;
}

bool GlFontAtlas::Glyph(uint32_t codepoint, float* x, Quad* quad) const {
    // The signed 64-bit difference makes a codepoint below kFirst negative instead of wrapping
    // round. On failure neither the pen nor the quad is touched.
    const int64_t index = static_cast<int64_t>(codepoint) - kFirst;
    if (index < 0 || index >= kCount)
        return false;
    float y = 0.0f;
    stbtt_aligned_quad q;
    stbtt_GetBakedQuad(chars_, kSize, kSize, static_cast<int>(index), x, &y, &q, 1);
    *quad = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1};
    return true;
}

float GlFontAtlas::Measure(std::string_view text) const {
    float x = 0.0f;
    Quad q{};
    // Text is taken byte by byte; a byte outside the baked range adds no width.
    for (char c : text)
        Glyph(static_cast<unsigned char>(c), &x, &q);
    return x;
}

}  // namespace engine

// UiFontMetrics: where each printable ASCII glyph of one baked font sits, relative to the pen
// and in its atlas, with the font's vertical metrics. Plain data, so text can be laid out
// without a GPU; the renderer fills it when it bakes the font, tests fill it by hand.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

struct UiGlyph {
    float advance = 0.0f;
    // Box in baked pixels from the pen on the baseline, y down (above the baseline < 0).
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    // Atlas coordinates of the box.
    float s0 = 0.0f, t0 = 0.0f, s1 = 0.0f, t1 = 0.0f;
};

class UiFontMetrics {
  public:
    // Printable Latin-1: ASCII and the accented letters of the western European languages.
    static constexpr int kFirst = 32;
    static constexpr int kCount = 224;

    // The height glyphs were baked at: a label of font size N draws them N / pixelHeight large.
    float pixelHeight = 0.0f;
    // Above and below the baseline, in baked pixels (both positive), and the line distance.
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineHeight = 0.0f;
    std::array<UiGlyph, kCount> glyphs{};

    bool usable() const { return pixelHeight > 0.0f; }
    // The glyph of a code point; one outside printable Latin-1 draws as '?'.
    const UiGlyph& Glyph(uint32_t codepoint) const;
    // The code point of the UTF-8 character that starts at byte `i` (a stray or continuation
    // byte reads as '?'; characters beyond Latin-1 keep their value and draw as '?').
    static uint32_t CodepointAt(std::string_view text, size_t i);
    // Sum of advances, in baked pixels.
    float Measure(std::string_view text) const;
};

}  // namespace engine

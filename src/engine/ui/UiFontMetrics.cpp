/*
 * Finds baked glyphs and adds up text widths: a string is walked byte by byte, each character is
 * decoded from UTF-8, and its glyph supplies the advance. Malformed sequences and codes outside
 * the baked range fall back to '?', so a lookup always yields a glyph.
 */
#include "engine/ui/UiFontMetrics.h"

namespace engine {

const UiGlyph& UiFontMetrics::Glyph(uint32_t codepoint) const {
    // Signed 64-bit arithmetic lets codes below kFirst go negative instead of wrapping round to a
    // huge index.
    const int64_t index = static_cast<int64_t>(codepoint) - kFirst;
    if (index < 0 || index >= kCount)
        return glyphs['?' - kFirst];
    return glyphs[static_cast<size_t>(index)];
}

uint32_t UiFontMetrics::CodepointAt(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80)
        return b;
    int more = 0;
    uint32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        more = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3;
        cp = b & 0x07;
    } else {
        return '?';
    }
    if (i + static_cast<size_t>(more) >= text.size())
        return '?';
    for (int k = 1; k <= more; ++k) {
        const unsigned char c = byte(i + static_cast<size_t>(k));
        if ((c & 0xC0) != 0x80)
            return '?';
        // Each continuation byte appends six bits: C3 A9 starts as 3, then becomes 3 * 64 + 41 =
        // 233.
        cp = (cp << 6) | (c & 0x3F);
    }
    return cp;
}

float UiFontMetrics::Measure(std::string_view text) const {
    float w = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        w += Glyph(CodepointAt(text, i)).advance;
    }
    return w;
}

}  // namespace engine

#include "engine/ui/UiFontMetrics.h"

namespace engine {

const UiGlyph& UiFontMetrics::Glyph(char c) const {
    const int index = static_cast<unsigned char>(c) - kFirst;
    if (index < 0 || index >= kCount)
        return glyphs['?' - kFirst];
    return glyphs[static_cast<size_t>(index)];
}

float UiFontMetrics::Measure(std::string_view text) const {
    float w = 0.0f;
    for (char c : text) {
        // UTF-8 continuation bytes belong to the character before: one '?' per character.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            continue;
        w += Glyph(c).advance;
    }
    return w;
}

}  // namespace engine

/*
 * Finds the game's font through the settings file and measures it with stb_truetype into
 * engine::UiFontMetrics. LoadLayoutFont scales font units to pixels at one fixed height and fills
 * an entry for each code point from kFirst on; no glyph is rasterized.
 */
#include "LayoutFont.h"

#include <stb_truetype.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <vector>

namespace layout_test {

std::filesystem::path DefaultFontPath() {
    std::ifstream in(std::filesystem::path(QB_TEST_ASSETS_DIR) / "settings.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which is not an
    // object, so the fixed path below is used.
    const nlohmann::json s = nlohmann::json::parse(in, nullptr, false);
    if (s.is_object() && s.contains("render") && s["render"].contains("fontPath"))
        return s["render"]["fontPath"].get<std::string>();
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::optional<engine::UiFontMetrics> LoadLayoutFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // stbtt_fontinfo keeps a pointer into these bytes rather than a copy, so they must outlive
    // every stbtt call below.
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        return std::nullopt;
    // The renderer bakes at the largest of its sizes that fits its atlas: 112 for this font.
    engine::UiFontMetrics f;
    f.pixelHeight = 112.0f;
    // Maps ascent minus descent to 112 pixels; for 1900 and -500 font units the scale is 112 /
    // 2400. The line gap comes on top of that in lineHeight.
    const float scale = stbtt_ScaleForPixelHeight(&info, f.pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    f.ascent = static_cast<float>(ascent) * scale;
    // The font gives descent as a negative number below the baseline; it is stored as a positive
    // distance.
    f.descent = static_cast<float>(-descent) * scale;
    f.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    for (int i = 0; i < engine::UiFontMetrics::kCount; ++i) {
        const int cp = engine::UiFontMetrics::kFirst + i;
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        // The box is in whole pixels relative to the baseline with y downwards, so y0 is negative
        // for a letter standing on it.
        stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
        // Glyph 5 spans s from 5 to 6, so a quad clipped on its left to start at 5.4 still
        // truncates to 5.
        const float index = static_cast<float>(i);
        f.glyphs[static_cast<size_t>(i)] = {static_cast<float>(advance) * scale,
                                            static_cast<float>(x0),
                                            static_cast<float>(y0),
                                            static_cast<float>(x1),
                                            static_cast<float>(y1),
                                            index,
                                            0.0f,
                                            index + 1.0f,
                                            1.0f};
    }
    return f;
}

}  // namespace layout_test

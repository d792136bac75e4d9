// PlayerName: the one rule for a player's name, wherever a name comes in (an imported score
// file, the game server's sign-in): 1 to 64 characters of well-formed UTF-8 (shortest forms
// only, no surrogates, nothing above U+10FFFF) with no control character (C0, DEL or C1).
// Header-only so that the game server, which links none of the game's libraries, applies the
// very same rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class PlayerName {
  public:
    static constexpr size_t kMaxLength = 64;

    // Empty when `name` is a good name, else why not (a sentence without a final stop).
    static std::string Check(std::string_view name) {
        if (name.empty())
            return "the name is empty";
        size_t length = 0;
        if (!CountCharacters(name, &length))
            return "the name is not UTF-8 text without control characters";
        if (length > kMaxLength)
            return "the name is longer than " + std::to_string(kMaxLength) + " characters";
        return {};
    }

    // Counts the code points into *length; false for malformed UTF-8 or a control character.
    static bool CountCharacters(std::string_view text, size_t* length) {
        size_t n = 0;
        for (size_t i = 0; i < text.size(); ++n) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                if (c < 0x20 || c == 0x7f)
                    return false;
                ++i;
                continue;
            }
            size_t extra = 0;
            char32_t cp = 0;
            char32_t least = 0;
            if (c >= 0xc2 && c <= 0xdf) {
                extra = 1, cp = c & 0x1f, least = 0x80;
            } else if ((c & 0xf0) == 0xe0) {
                extra = 2, cp = c & 0x0f, least = 0x800;
            } else if (c >= 0xf0 && c <= 0xf4) {
                extra = 3, cp = c & 0x07, least = 0x10000;
            } else {
                return false;
            }
            if (i + extra >= text.size())
                return false;
            for (size_t k = 1; k <= extra; ++k) {
                const auto b = static_cast<unsigned char>(text[i + k]);
                if ((b & 0xc0) != 0x80)
                    return false;
                cp = (cp << 6) | (b & 0x3f);
            }
            if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
                return false;
            if (cp >= 0x80 && cp <= 0x9f)
                return false;
            i += 1 + extra;
        }
        *length = n;
        return true;
    }
};

}  // namespace platform

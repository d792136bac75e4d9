// Utf8: a strict UTF-8 decoder. A sequence is accepted only in its shortest form, never as a
// surrogate (U+D800-U+DFFF) and never above U+10FFFF, so every accepted text has exactly one
// spelling and no byte sequence can disguise another character (an overlong "C0 80" is not NUL).
//
//     size_t n = 0;
//     if (engine::Utf8::CountCodePoints(text, &n)) { /* text is valid; n code points */ }
//     for (size_t i = 0; i < text.size();) {
//         const auto d = engine::Utf8::Decode(text, i);
//         if (!d.valid) break;  // d.length bytes (at least 1) form the bad sequence
//         i += d.length;
//     }
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

class Utf8 {
  public:
    // Returned when no byte is malformed.
    static constexpr size_t kNone = static_cast<size_t>(-1);

    struct Decoded {
        char32_t codePoint = 0;  // U+FFFD when not valid
        size_t length = 1;       // bytes consumed, at least 1 (the bad prefix when not valid)
        bool valid = false;
    };

    // The code point beginning at byte `pos` (pos < text.size()).
    static Decoded Decode(std::string_view text, size_t pos);
    // True when every byte of `text` belongs to a well-formed sequence.
    static bool IsValid(std::string_view text) { return FirstInvalid(text) == kNone; }
    // Byte offset of the first malformed sequence, or kNone.
    static size_t FirstInvalid(std::string_view text);
    // Counts code points into *count; false (and *count untouched) for malformed text.
    static bool CountCodePoints(std::string_view text, size_t* count);
    // Appends the UTF-8 form of `cp`; false (nothing appended) for a surrogate or > U+10FFFF.
    static bool Append(char32_t cp, std::string* out);
};

}  // namespace engine

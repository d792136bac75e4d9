// PlayerName: the one rule for a player's name, wherever a name comes in (an imported score
// file, the game server's sign-in): 1 to 64 characters of strict UTF-8 (engine::Utf8: shortest
// forms only, no surrogates, nothing above U+10FFFF) with no control character (C0, DEL or C1).
// Callers word the reason themselves from the fault found; the server, which links only the
// engine's UTF-8 decoder, applies the very same rule.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/util/Utf8.h"

namespace platform {

class PlayerName {
  public:
    static constexpr size_t kMaxLength = 64;

    enum class Fault { None, Empty, NotUtf8, ControlCharacter, TooLong };

    // What is wrong with `name`, the first fault met, or None.
    static Fault Find(std::string_view name) {
        if (name.empty())
            return Fault::Empty;
        size_t length = 0;
        for (size_t i = 0; i < name.size(); ++length) {
            const engine::Utf8::Decoded d = engine::Utf8::Decode(name, i);
            if (!d.valid)
                return Fault::NotUtf8;
            const char32_t c = d.codePoint;
            if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
                return Fault::ControlCharacter;
            i += d.length;
        }
        return length > kMaxLength ? Fault::TooLong : Fault::None;
    }
};

}  // namespace platform

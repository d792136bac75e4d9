/*
 * Reads the text once, byte by byte, keeping a nesting depth and two string flags, and stops at
 * the first bound that is broken.
 */
#include "engine/util/JsonLimits.h"

#include <fmt/format.h>

namespace engine {

std::optional<std::string> JsonLimits::Check(std::string_view text, size_t maxDepth,
                                             size_t maxBytes) {
    if (text.size() > maxBytes) {
        return fmt::format("larger than {} bytes", maxBytes);
    }
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                // Only the one character after a backslash is escaped, so \" does not end the
                // string but the last quote of \\" does.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counted before the test: with a limit of 64, level 64 passes and level 65 is
            // refused.
            if (++depth > maxDepth) {
                return fmt::format("nested deeper than {} levels", maxDepth);
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard above keeps a stray closing bracket from wrapping the unsigned depth.
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace engine

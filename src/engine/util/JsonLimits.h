// JsonLimits: the bounds every JSON text the game reads must keep before it is parsed. The
// parser itself copes with any depth, but building, merging and writing a value recurse once
// per level, and an indented dump grows with the square of the depth; a text beyond these
// bounds is refused whole, with a reason, and never reaches them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonLimits {
  public:
    // Five times the deepest file the game ships (12 levels).
    static constexpr size_t kMaxDepth = 64;
    static constexpr size_t kMaxBytes = 4u << 20;

    // Why `text` is refused ("nested deeper than 64 levels", "larger than ... bytes"), or
    // nullopt when it keeps the bounds. Only counts brackets outside strings; it does not
    // check that the text is JSON.
    static std::optional<std::string> Check(std::string_view text, size_t maxDepth = kMaxDepth,
                                            size_t maxBytes = kMaxBytes);
};

}  // namespace engine

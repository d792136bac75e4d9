// IsoDateTime: the text form of a naive local date-time counted in microseconds since
// 1970-01-01T00:00:00, "YYYY-MM-DDTHH:MM:SS.ffffff". Format and Parse are exact inverses for
// every instant in years 1 to 9999; Parse rejects anything else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class IsoDateTime {
  public:
    // Instants outside years 1..9999 are clamped to those years.
    static std::string Format(int64_t micros);
    // Accepts "YYYY-MM-DDTHH:MM:SS" with an optional fraction of 1 to 6 digits.
    static std::optional<int64_t> Parse(std::string_view text);
};

}  // namespace platform

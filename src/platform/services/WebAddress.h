// WebAddress: the checks and encoding the URL opener and the share composers rely on. An
// openable address is an absolute http or https URL with a host, in printable ASCII only
// (no spaces, no control characters, no user name before the host), so what reaches the
// browser is exactly what was checked.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class WebAddress {
  public:
    static constexpr size_t kMaxLength = 8192;

    // Empty when `url` may be opened; otherwise why not.
    static std::string WhyNotOpenable(std::string_view url);
    static bool IsOpenable(std::string_view url) { return WhyNotOpenable(url).empty(); }
    // Percent-encodes everything but the unreserved characters (RFC 3986), byte by byte, so
    // UTF-8 text becomes one query value.
    static std::string Encode(std::string_view text);
};

}  // namespace platform

/*
 * Checks an address from the outside in: length and characters first, then scheme, authority, host
 * and port, returning at the first fault found. Encode is separate from that path and shares just
 * the IsAlnum test with it.
 */
#include "platform/services/WebAddress.h"

namespace platform {

namespace {
// Plain range tests do not depend on the locale, and a negative char is valid input here, unlike
// for std::isalnum.
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
}  // namespace

std::string WebAddress::WhyNotOpenable(std::string_view url) {
    if (url.size() > kMaxLength)
        return "the address is too long";
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return "the address holds a space, a control character or non-ASCII text";
    }
    size_t rest = 0;
    // substr stops at the end of a short address, so no length test is needed first. The match is
    // case-sensitive.
    if (url.substr(0, 7) == "http://")
        rest = 7;
    else if (url.substr(0, 8) == "https://")
        rest = 8;
    else
        return "only http and https addresses are opened";
    const size_t end = url.find_first_of("/?#", rest);
    const std::string_view authority =
        url.substr(rest, end == std::string_view::npos ? std::string_view::npos : end - rest);
    if (authority.find('@') != std::string_view::npos)
        return "the address names a user before the host";
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host has colons of its own, so its port is sought after the bracket:
    // "[::1]:8080" splits into "[::1]" and ":8080".
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos)
            return "the address has an unclosed [ in its host";
        for (char c : host.substr(1, close - 1))
            if (!IsAlnum(c) && c != ':' && c != '.')
                return "the address has a malformed host";
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port.front() != ':')
            return "the address has a malformed host";
    } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        // The port keeps its colon, so an empty port means none was given.
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (host.empty())
        return "the address has no host";
    if (host.front() != '[')
        for (char c : host)
            if (!IsAlnum(c) && c != '-' && c != '.')
                return "the address has a malformed host";
    if (!port.empty()) {
        // The size counts the colon, so one to five digits pass: ":443" is accepted, ":" and
        // ":123456" are not.
        if (port.size() == 1 || port.size() > 6)
            return "the address has a malformed port";
        for (char c : port.substr(1))
            if (c < '0' || c > '9')
                return "the address has a malformed port";
    }
    return {};
}

std::string WebAddress::Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three characters for each byte, so the loop never has to reallocate.
    out.reserve(text.size() * 3);
    for (char c : text) {
        if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            // A negative char would give a negative index into kHex. As unsigned, the byte 0xC3
            // yields 'C' and then '3', making "%C3".
            const auto u = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0xf]);
        }
    }
    return out;
}

}  // namespace platform

/*
 * Decides which address a connection is counted under. Parse turns the configured entries into
 * ranges once; ClientOf then parses the peer and the forwarded addresses and tests them against
 * those ranges. Everything is compared in one 16-byte form, so a single matching loop serves IPv4
 * and IPv6. Text turns the chosen address back into one spelling, so the same client gets the same
 * key however its address was written.
 */
#include "server/TrustedProxies.h"

#include <arpa/inet.h>

#include <charconv>

namespace server {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The first ten bytes zero and two 0xff: an IPv4 address in IPv6 form.
bool IsMappedV4(const std::array<uint8_t, 16>& a) {
    for (int i = 0; i < 10; ++i)
        if (a[i] != 0)
            return false;
    return a[10] == 0xff && a[11] == 0xff;
}

}  // namespace

std::optional<TrustedProxies::Bytes> TrustedProxies::ParseAddress(std::string_view text) {
    // Brackets around an address are dropped here, for peers and forwarded values; Parse refuses
    // them in its entries.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN)
        return std::nullopt;
    // inet_pton needs a NUL-terminated string, which a view does not promise.
    const std::string s(text);
    Bytes out{};
    if (s.find(':') == std::string::npos) {
        in_addr v4{};
        if (inet_pton(AF_INET, s.c_str(), &v4) != 1)
            return std::nullopt;
        out[10] = out[11] = 0xff;
        // s_addr is in network order, so its bytes are copied as they lie in memory.
        const auto* b = reinterpret_cast<const uint8_t*>(&v4.s_addr);
        for (int i = 0; i < 4; ++i)
            out[12 + i] = b[i];
        return out;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, s.c_str(), &v6) != 1)
        return std::nullopt;
    for (int i = 0; i < 16; ++i)
        out[i] = v6.s6_addr[i];
    return out;
}

std::string TrustedProxies::Text(const Bytes& a) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (IsMappedV4(a))
        inet_ntop(AF_INET, a.data() + 12, buf, sizeof buf);
    else
        inet_ntop(AF_INET6, a.data(), buf, sizeof buf);
    return buf;
}

std::optional<TrustedProxies> TrustedProxies::Parse(const std::vector<std::string>& entries,
                                                    std::string* error) {
    TrustedProxies out;
    for (const std::string& entry : entries) {
        auto fail = [&](const std::string& why) {
            *error = "trustedProxies: \"" + entry + "\" " + why;
            return std::nullopt;
        };
        const std::string_view text = Trim(entry);
        const size_t slash = text.find('/');
        const std::string_view address = text.substr(0, slash);
        const auto base = ParseAddress(address);
        // The front is looked at only after a successful parse, which rules out an empty address.
        if (!base || address.front() == '[')
            return fail("is not an IP address or a CIDR range (such as 10.0.0.0/8 or ::1)");
        const bool v4 = address.find(':') == std::string_view::npos;
        const int bits = v4 ? 32 : 128;
        int prefix = bits;
        if (slash != std::string_view::npos) {
            const std::string_view p = text.substr(slash + 1);
            const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), prefix);
            // from_chars reads a minus sign and stops at the first non-digit, hence the tests for
            // a negative number and for leftover text such as "8x".
            if (p.empty() || ec != std::errc() || end != p.data() + p.size() || prefix < 0 ||
                prefix > bits)
                return fail("has no prefix length from 0 to " + std::to_string(bits) +
                            " after its /");
        }
        Range range{*base, prefix + (128 - bits)};
        // A base with bits beyond the prefix is refused rather than silently widened to the whole
        // range.
        for (int bit = range.prefix; bit < 128; ++bit)
            if (range.base[bit / 8] & (0x80 >> (bit % 8)))
                return fail("has address bits set past its prefix length");
        out.ranges_.push_back(range);
    }
    return out;
}

bool TrustedProxies::Trusts(const Bytes& a) const {
    for (const Range& r : ranges_) {
        bool match = true;
        // A prefix of 0 compares nothing and so matches every address.
        for (int bit = 0; bit < r.prefix && match; ++bit) {
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
            match = (a[bit / 8] & mask) == (r.base[bit / 8] & mask);
        }
        if (match)
            return true;
    }
    return false;
}

bool TrustedProxies::Trusts(std::string_view address) const {
    const auto a = ParseAddress(address);
    return a && Trusts(*a);
}

std::string TrustedProxies::ClientOf(const std::string& peer,
                                     const std::vector<std::string>& forwardedFor) const {
    const auto from = ParseAddress(peer);
    // A peer that is not an IP address is handed back unchanged, and the header is not read.
    if (!from)
        return peer;
    if (!Trusts(*from))
        return Text(*from);
    std::vector<Bytes> chain;
    // Several header values form one chain in the order they came; an empty item, as in "A,,B",
    // fails to parse and drops the whole chain.
    for (const std::string& value : forwardedFor) {
        std::string_view rest = value;
        while (true) {
            const size_t comma = rest.find(',');
            const auto hop = ParseAddress(Trim(rest.substr(0, comma)));
            if (!hop)
                return Text(*from);  // not a list of addresses: as if there were none
            chain.push_back(*hop);
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
    if (chain.empty())
        return Text(*from);
    // Each proxy appends the address it saw, so the right end is the nearest hop. With P listed,
    // "A, B, P" gives B, and A is only what B claimed.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!Trusts(*it))
            return Text(*it);
    return Text(chain.front());
}

}  // namespace server

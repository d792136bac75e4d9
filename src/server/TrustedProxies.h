// TrustedProxies: the proxies and load balancers whose word on a client's address the server
// takes. Only a connection whose peer is one of them has its X-Forwarded-For read; from anyone
// else the header is ignored, so a client cannot choose the address it is counted under. The
// client is the right-most address of the header that is not itself a trusted proxy; a header
// that is not a list of IP addresses counts as absent. Addresses are compared as numbers: an
// IPv4 address mapped into IPv6 (::ffff:a.b.c.d) is that IPv4 address.
//
//   auto proxies = TrustedProxies::Parse({"10.0.0.0/8", "::1"}, &error);
//   std::string client = proxies->ClientOf(req.remote_addr, forwardedForValues);
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class TrustedProxies {
  public:
    // One address or CIDR range ("192.0.2.7", "10.0.0.0/8", "2001:db8::/32"); nullopt with
    // `error` set when an entry is neither.
    static std::optional<TrustedProxies> Parse(const std::vector<std::string>& entries,
                                               std::string* error);

    bool empty() const { return ranges_.empty(); }
    // Whether `address` (an IP address as text) is a trusted proxy.
    bool Trusts(std::string_view address) const;
    // The client's address for a connection from `peer` that carried these X-Forwarded-For
    // values (each a comma-separated list, in the order they came). The peer itself when it is
    // not trusted or the header is absent or malformed; when every address of the header is a
    // trusted proxy, the left-most.
    std::string ClientOf(const std::string& peer,
                         const std::vector<std::string>& forwardedFor) const;

  private:
    // An address as 16 bytes, IPv4 mapped into IPv6.
    using Bytes = std::array<uint8_t, 16>;
    struct Range {
        Bytes base;
        int prefix;  // leading bits that must match, counted over the 16 bytes
    };
    static std::optional<Bytes> ParseAddress(std::string_view text);
    bool Trusts(const Bytes& address) const;
    static std::string Text(const Bytes& address);

    std::vector<Range> ranges_;
};

}  // namespace server

// Whose address a request counts under: the peer, unless a trusted proxy forwarded it.
#include "server/TrustedProxies.h"

#include <gtest/gtest.h>

namespace {

using server::TrustedProxies;

// Checks how a client address is chosen from the peer and its forwarding headers, and which proxy
// entries are accepted in the first place. Each ClientCase row runs as its own test: the proxies
// are parsed, then ClientOf gets the peer and the header lines, and its answer is compared as
// text. A separate table feeds single entries to Parse and looks at the error it returns.
struct ClientCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits,
    // without spaces.
    const char* name;
    std::vector<std::string> proxies;
    std::string peer;
    std::vector<std::string> forwardedFor;  // one entry per header line
    // Compared as text, so an IPv6 result is written in its short lower-case form: 2A00:1450:0::1
    // in the header comes back as 2a00:1450::1.
    std::string client;
};

class ClientOfTest : public ::testing::TestWithParam<ClientCase> {};

TEST_P(ClientOfTest, NamesTheClient) {
    const ClientCase& c = GetParam();
    std::string error;
    const auto proxies = TrustedProxies::Parse(c.proxies, &error);
    // Stops here on a bad proxy list, since the next line dereferences the result.
    ASSERT_TRUE(proxies) << error;
    EXPECT_EQ(proxies->ClientOf(c.peer, c.forwardedFor), c.client);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientOfTest,
    ::testing::Values(
        ClientCase{"NoProxySetForgedHeader", {}, "203.0.113.9", {"198.51.100.1"}, "203.0.113.9"},
        ClientCase{"UntrustedPeerForgedHeader",
                   {"10.0.0.0/8"},
                   "203.0.113.9",
                   {"198.51.100.1"},
                   "203.0.113.9"},
        ClientCase{
            "PeerJustOutsideTheRange", {"10.0.0.0/24"}, "10.0.1.5", {"198.51.100.1"}, "10.0.1.5"},
        ClientCase{"TrustedPeer", {"10.0.0.1"}, "10.0.0.1", {"198.51.100.1"}, "198.51.100.1"},
        ClientCase{"TrustedPeerWithoutHeader", {"10.0.0.1"}, "10.0.0.1", {}, "10.0.0.1"},
        ClientCase{"ChainTakesTheRightMostUntrusted",
                   {"10.0.0.0/8"},
                   "10.0.0.2",
                   {"1.2.3.4, 198.51.100.1, 10.0.0.5"},
                   "198.51.100.1"},
        ClientCase{"ChainOverSeveralHeaderLines",
                   {"10.0.0.0/8"},
                   "10.0.0.2",
                   {"1.2.3.4,198.51.100.1", "10.0.0.5"},
                   "198.51.100.1"},
        ClientCase{"ChainOfProxiesOnlyTakesTheFirst",
                   {"10.0.0.0/8"},
                   "10.0.0.2",
                   {"10.0.0.7, 10.0.0.5"},
                   "10.0.0.7"},
        ClientCase{
            "MalformedEntry", {"10.0.0.1"}, "10.0.0.1", {"198.51.100.1, unknown"}, "10.0.0.1"},
        ClientCase{"MalformedEmptyEntry", {"10.0.0.1"}, "10.0.0.1", {"198.51.100.1,,"}, "10.0.0.1"},
        ClientCase{"MalformedEmptyHeader", {"10.0.0.1"}, "10.0.0.1", {""}, "10.0.0.1"},
        ClientCase{"MalformedWithPort", {"10.0.0.1"}, "10.0.0.1", {"198.51.100.1:443"}, "10.0.0.1"},
        ClientCase{"MalformedOctet", {"10.0.0.1"}, "10.0.0.1", {"300.1.1.1"}, "10.0.0.1"},
        ClientCase{"MalformedLineSpoilsTheChain",
                   {"10.0.0.1"},
                   "10.0.0.1",
                   {"198.51.100.1", "x"},
                   "10.0.0.1"},
        ClientCase{"Ipv6ProxyAndClient",
                   {"2001:db8::/32"},
                   "2001:db8::5",
                   {"2A00:1450:0::1, [2001:db8:ffff::7]"},
                   "2a00:1450::1"},
        ClientCase{
            "Ipv6UntrustedPeer", {"2001:db8::/32"}, "2001:db9::5", {"2a00:1450::1"}, "2001:db9::5"},
        ClientCase{"Ipv4PeerOnAnIpv6Socket",
                   {"127.0.0.1"},
                   "::ffff:127.0.0.1",
                   {"198.51.100.1"},
                   "198.51.100.1"},
        ClientCase{"Ipv4RangeTrustsNoIpv6", {"0.0.0.0/0"}, "::1", {"198.51.100.1"}, "::1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrustedProxiesParse, RefusesWhatIsNotAnAddressOrRange) {
    const struct {
        const char* entry;
        const char* fault;  // part of the error, or "" when the entry is sound
    } kCases[] = {
        {"10.0.0.0/8", ""},
        {" 192.0.2.7 ", ""},
        {"::1", ""},
        {"2001:db8::/32", ""},
        {"0.0.0.0/0", ""},
        {"10.0.0.0/33", "prefix length from 0 to 32"},
        {"::1/129", "prefix length from 0 to 128"},
        {"10.0.0.0/", "prefix length"},
        {"10.0.0.0/8x", "prefix length"},
        {"10.0.0.1/8", "bits set past its prefix"},
        {"proxy.example", "not an IP address or a CIDR range"},
        {"[::1]", "not an IP address"},
        {"", "not an IP address"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.entry);
        std::string error;
        // The entry under test follows a sound one, so a good neighbour must not hide a bad entry.
        const auto proxies = TrustedProxies::Parse({"127.0.0.1", c.entry}, &error);
        if (*c.fault == '\0') {
            EXPECT_TRUE(proxies) << error;
            continue;
        }
        EXPECT_FALSE(proxies);
        // The error has to quote the offending entry, so that it can be found in a longer list.
        EXPECT_NE(error.find(std::string("\"") + c.entry + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

}  // namespace

/*
 * Makes and checks tokens of the form player~expiry~mac, the mac being hex over all that stands
 * before its separator. Issue and Verify both call Mac, so they agree on the signed bytes. Verify
 * cuts from the right and reads the expiry only once the mac matches. The secret is set in the
 * constructor and only read afterwards.
 */
#include "server/TokenSigner.h"

#include <sodium.h>

#include <charconv>

namespace server {

namespace {
constexpr char kSeparator = '~';

std::string Hex(const unsigned char* bytes, size_t n) {
    // sodium_bin2hex also writes a closing NUL: 32 bytes need 65 characters, and pop_back leaves
    // 64.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}
}  // namespace

TokenSigner::TokenSigner(std::string secret) : secret_(std::move(secret)) {
    // A repeated sodium_init answers 1, so only a negative result is a failure; Verify refuses
    // every token while the secret is empty.
    if (sodium_init() < 0)
        secret_.clear();
}

std::string TokenSigner::Mac(std::string_view payload) const {
    unsigned char out[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(secret_.data()),
                                secret_.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(payload.data()),
                                  payload.size());
    crypto_auth_hmacsha256_final(&state, out);
    return Hex(out, sizeof out);
}

std::string TokenSigner::Issue(std::string_view playerId, int64_t expiresAt) const {
    std::string payload(playerId);
    payload += kSeparator;
    payload += std::to_string(expiresAt);
    return payload + kSeparator + Mac(payload);
}

std::optional<std::string> TokenSigner::Verify(std::string_view token, int64_t now) const {
    if (secret_.empty())
        return std::nullopt;
    const size_t macAt = token.rfind(kSeparator);
    if (macAt == std::string_view::npos || macAt == 0)
        return std::nullopt;
    const std::string_view payload = token.substr(0, macAt);
    if (!SameText(Mac(payload), token.substr(macAt + 1)))
        return std::nullopt;
    // Searching from the right lets a player id hold the separator: "a~b~1700" gives player "a~b".
    const size_t expiryAt = payload.rfind(kSeparator);
    if (expiryAt == std::string_view::npos || expiryAt == 0)
        return std::nullopt;
    const std::string_view expiry = payload.substr(expiryAt + 1);
    int64_t expiresAt = 0;
    const auto [end, ec] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), expiresAt);
    // The number must fill its field, and a token expiring at 1000 is already refused when now is
    // 1000.
    if (ec != std::errc() || end != expiry.data() + expiry.size() || expiresAt <= now)
        return std::nullopt;
    return std::string(payload.substr(0, expiryAt));
}

std::string TokenSigner::KeyedHash(std::string_view text) const {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), reinterpret_cast<const unsigned char*>(secret_.data()),
                       std::min<size_t>(secret_.size(), crypto_generichash_KEYBYTES_MAX));
    return Hex(out, sizeof out);
}

bool TokenSigner::SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server

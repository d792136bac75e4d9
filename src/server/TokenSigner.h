// TokenSigner: the bearer tokens the server hands out at sign-in. A token names one player and
// the second it expires, signed with HMAC-SHA-256 under the server's own secret; nothing is
// stored, so any server that shares the secret accepts it. A token is checked in constant time
// and refused once expired, altered or signed under another secret. The secret also keys the
// hashes of the devices' sign-in secrets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class TokenSigner {
  public:
    // The shortest secret accepted, in bytes.
    static constexpr size_t kMinSecretLength = 32;

    explicit TokenSigner(std::string secret);

    std::string Issue(std::string_view playerId, int64_t expiresAt) const;
    // The player the token names, when it is sound and not expired at `now`.
    std::optional<std::string> Verify(std::string_view token, int64_t now) const;
    // A keyed hash of `text` in hex: what the server keeps instead of a device's secret.
    std::string KeyedHash(std::string_view text) const;
    // Equal strings, compared without leaking where they differ.
    static bool SameText(std::string_view a, std::string_view b);

  private:
    std::string Mac(std::string_view payload) const;
    std::string secret_;
};

}  // namespace server

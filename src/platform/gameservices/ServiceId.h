// ServiceId: the one rule for the ids of game services (players, leaderboards, achievements,
// report ids): 1 to 64 characters of ASCII letters, digits and ". _ - :". Such an id is safe in
// a file line, a URL path and a store key as it stands. Header-only, shared with the game server.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class ServiceId {
  public:
    static constexpr size_t kMaxLength = 64;

    static bool IsIdChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-' || c == ':';
    }

    // Empty when `id` is a good id, else why not; `what` names the id in the reason.
    static std::string Check(std::string_view id, std::string_view what) {
        const std::string w(what);
        if (id.empty())
            return "the " + w + " is empty";
        if (id.size() > kMaxLength)
            return "the " + w + " is longer than " + std::to_string(kMaxLength) + " characters";
        for (char c : id)
            if (!IsIdChar(c))
                return "the " + w + " may hold only letters, digits and . _ - :";
        return {};
    }
};

}  // namespace platform

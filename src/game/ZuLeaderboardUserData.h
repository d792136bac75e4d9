// ZuLeaderboardUserData: one leaderboard entry, a value type. (none, none, -1, -1) means no
// entry. It is saved as one typed record with its four fields.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

struct ZuLeaderboardUserData {
    std::optional<std::string> userId;
    std::optional<std::string> name;
    int rank = -1;
    int64_t score = -1;

    ZuLeaderboardUserData() = default;
    ZuLeaderboardUserData(std::optional<std::string> userId, std::optional<std::string> name,
                          int rank, int64_t score)
        : userId(std::move(userId)), name(std::move(name)), rank(rank), score(score) {}

    bool operator==(const ZuLeaderboardUserData& o) const {
        return userId == o.userId && name == o.name && rank == o.rank && score == o.score;
    }

    static constexpr const char* kTypeName = "ZuLeaderboardUserData";
    nlohmann::json ToJson() const;
    // nullopt when the record does not have the four fields with their types.
    static std::optional<ZuLeaderboardUserData> FromJson(const nlohmann::json& j);
};

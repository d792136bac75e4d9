/*
 * Writes a leaderboard entry as a JSON object and reads it back. An absent text is stored as null,
 * which keeps it apart from a missing key, and a record that fails a check gives no entry rather
 * than a partial one.
 */
#include "game/ZuLeaderboardUserData.h"

namespace {
nlohmann::json OptionalText(const std::optional<std::string>& s) {
    return s ? nlohmann::json(*s) : nlohmann::json(nullptr);
}
// False means the key is missing or holds neither text nor null; `out` is then left as it was.
bool ReadOptionalText(const nlohmann::json& j, const char* key, std::optional<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end())
        return false;
    if (it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_string())
        return false;
    out = it->get<std::string>();
    return true;
}
}  // namespace

nlohmann::json ZuLeaderboardUserData::ToJson() const {
    return {{"userId", OptionalText(userId)},
            {"name", OptionalText(name)},
            {"rank", rank},
            {"score", score}};
}

std::optional<ZuLeaderboardUserData> ZuLeaderboardUserData::FromJson(const nlohmann::json& j) {
    if (!j.is_object())
        return std::nullopt;
    ZuLeaderboardUserData d;
    if (!ReadOptionalText(j, "userId", d.userId) || !ReadOptionalText(j, "name", d.name)) {
        return std::nullopt;
    }
    auto rank = j.find("rank");
    auto score = j.find("score");
    if (rank == j.end() || !rank->is_number_integer() || score == j.end() ||
        !score->is_number_integer()) {
        return std::nullopt;
    }
    d.rank = rank->get<int>();
    d.score = score->get<int64_t>();
    return d;
}

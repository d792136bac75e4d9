// GameServices: the phone's game service as a facility: the local player, leaderboards and
// achievements, and the service's own screens for both. Every answer arrives through its
// completion, once, on the main thread and never inside the call that asked (a service
// answers later), so callers can set their "loading" flags after asking.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/DateTime.h"

namespace platform {

enum class LeaderboardUserScope { Global, Friends };
enum class LeaderboardTimeScope { AllTime, Week };

// A player as the service names them.
struct GamePlayer {
    std::string id;
    std::string alias;
};

// A leaderboard as the caller configures it before a load: which board, whose scores, over
// which time and how many from the top.
struct Leaderboard {
    std::string id;
    LeaderboardUserScope userScope = LeaderboardUserScope::Global;
    LeaderboardTimeScope timeScope = LeaderboardTimeScope::AllTime;
    int maxResults = 10;
};

// One player's best score on a board in a scope, with its rank there (1 is the top).
struct LeaderboardScore {
    GamePlayer player;
    int64_t value = 0;
    int64_t rank = 0;
    engine::DateTime date;
};

struct LeaderboardLoadResult {
    // Missing when the load failed; empty when the board has no scores in the scope.
    std::optional<std::vector<LeaderboardScore>> scores;
    // Missing when the load failed or the local player has no score in the scope.
    std::optional<LeaderboardScore> localPlayerScore;
    std::string error;
};

struct Achievement {
    std::string id;
    bool completed = false;
    double percentComplete = 0.0;
};

class GameServices {
  public:
    using Done = std::function<void(bool success, const std::string& error)>;

    virtual ~GameServices() = default;

    // The service can be used right now (it is reachable and the local player is signed in).
    virtual bool IsAvailable() const = 0;
    virtual bool IsSignedIn() const = 0;
    // The signed-in player; empty fields while signed out.
    virtual GamePlayer LocalPlayer() const = 0;
    virtual void Authenticate(Done done) = 0;
    virtual void SignOut(Done done) = 0;

    // A board for `id` with the default configuration.
    virtual Leaderboard CreateLeaderboard(const std::string& id) const { return Leaderboard{id}; }
    virtual void LoadScores(const Leaderboard& board,
                            std::function<void(const LeaderboardLoadResult&)> done) = 0;
    // `date` is the device clock's time of the score.
    virtual void ReportScore(const std::string& leaderboardId, int64_t score, engine::DateTime date,
                             Done done) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId, LeaderboardTimeScope scope,
                                 std::function<void()> closed) = 0;

    // Missing list: the load failed.
    virtual void LoadAchievements(
        std::function<void(const std::optional<std::vector<Achievement>>&)> done) = 0;
    // An achievement object for `id`, not yet reported; nullopt when `id` cannot name one.
    virtual std::optional<Achievement> CreateAchievement(const std::string& id) const {
        if (id.empty())
            return std::nullopt;
        return Achievement{id};
    }
    virtual void ReportAchievement(const Achievement& achievement, Done done) = 0;
    virtual void ShowAchievements(std::function<void()> closed) = 0;
};

}  // namespace platform

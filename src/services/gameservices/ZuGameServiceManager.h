// ZuGameServiceManager: the phone's game service as the game sees it: the signed-in player,
// scores reported to the leaderboard, progress submitted to achievements, and the service's
// own leaderboard and achievement screens. It signs in on its start; after a sign-in and after
// each reported score it loads the player's all-time entry (rank capped at MaxRank, a better
// best score from the board) and then this week's top three; one load at a time. Signing out
// clears the saved entry and the weekly list, never the best score. Without a game service
// (or a data manager) every call does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"
#include "platform/Platform.h"
#include "platform/gameservices/GameServices.h"

class ZuGameServiceManager : public engine::Component,
                             public engine::SingleInstance<ZuGameServiceManager> {
  public:
    static constexpr int MaxRank = 999999;
    // How long the banner stays away after an achievement, in game seconds.
    static constexpr double BannerHideDuration = 30.0;
    static constexpr int AllTimeMaxResults = 1;
    static constexpr int WeeklyMaxResults = 4;

    std::string leaderboardIDScore = "quillbop.score";
    std::string achievementID10Points = "quillbop.10points";
    std::string achievementID20Points = "quillbop.20points";
    std::string achievementID30Points = "quillbop.30points";
    std::string achievementID40Points = "quillbop.40points";
    std::string achievementID50Points = "quillbop.50points";
    std::string achievementID10Times = "quillbop.10times";
    std::string achievementID50Times = "quillbop.50times";
    std::string achievementID100Times = "quillbop.100times";
    std::string achievementID500Times = "quillbop.500times";
    std::string achievementID1000Times = "quillbop.1000times";
    std::string achievementID5000Times = "quillbop.5000times";

    std::optional<platform::Leaderboard> leaderboardScore;
    bool isLoadingLeaderboardData = false;
    std::map<std::string, std::optional<platform::Achievement>> dicAchievement;

    ZuGameServiceManager() = default;
    explicit ZuGameServiceManager(platform::GameServices* services) : services_(services) {}

    void Awake() override { RegisterInstance(this); }
    void Start() override;
    void OnApplicationQuit() override { ClearInstance(); }

    virtual bool IsAuthenticated() const;
    virtual void SignOut();
    virtual void ShowLeaderboardScore();
    // `closed` runs when the player closes the achievements view (not when signing in instead).
    virtual void ShowAchievements(std::function<void()> closed = {});
    virtual void ReportScore(int64_t score);
    virtual void SubmitAchievementScorePoints(double scorePoints);
    virtual void SubmitAchievementPlayCount(double totalPlayCount);

  private:
    bool IsAvailable() const;
    void SignIn();
    void LoadUserBestScore();
    void OnLoadGlobalTopScoresFinished(const platform::LeaderboardLoadResult& result);
    void OnLoadGlobalPlayerCenteredScoresFinished(const platform::LeaderboardLoadResult& result);
    void TraceLoad(const char* scope, const platform::LeaderboardLoadResult& result);
    void LoadAchievements();
    void SubmitOneShotAchievement(const std::string& id, double progressPercentage);
    void SubmitAchievement(const std::string& id, double progressPercentage);
    void ClearSavedData();
    void UpdateResultLeaderboard();
    engine::Routine EnuShowBanner();

    // Wraps a completion so that it is dropped once this manager is gone.
    template <typename F>
    auto Guard(F f) {
        return [alive = std::weak_ptr<int>(alive_), f = std::move(f)](auto&&... args) {
            if (!alive.expired())
                f(std::forward<decltype(args)>(args)...);
        };
    }

    platform::GameServices* services_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// ZuGameServiceManager: the phone's game service as the game sees it: the signed-in player,
// scores reported to the leaderboard, progress submitted to achievements, and the service's
// own leaderboard and achievement screens.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuGameServiceManager : public engine::Component,
                             public engine::SingleInstance<ZuGameServiceManager> {
  public:
    static constexpr int MaxRank = 999999;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    virtual bool IsAuthenticated() const { return false; }
    virtual void SignOut() {}
    virtual void ShowLeaderboardScore() {}
    virtual void ShowAchievements() {}
    virtual void ReportScore(int64_t /*score*/) {}
    virtual void SubmitAchievementScorePoints(double /*scorePoints*/) {}
    virtual void SubmitAchievementPlayCount(double /*totalPlayCount*/) {}
};

// ZuGameServiceManager: the phone's game service as the game sees it: scores reported to the
// leaderboard and progress submitted to achievements.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuGameServiceManager : public engine::Component,
                             public engine::SingleInstance<ZuGameServiceManager> {
  public:
    void Awake() override { RegisterInstance(this); }
    virtual void ReportScore(int64_t /*score*/) {}
    virtual void SubmitAchievementScorePoints(int64_t /*score*/) {}
    virtual void SubmitAchievementPlayCount(int /*playCount*/) {}
};

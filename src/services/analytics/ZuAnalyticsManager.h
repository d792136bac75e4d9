// ZuAnalyticsManager: the analytics events of the game. The game manager creates it first of
// all managers and reports each finished run's score.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuAnalyticsManager : public engine::Component,
                           public engine::SingleInstance<ZuAnalyticsManager> {
  public:
    void Awake() override { RegisterInstance(this); }
    virtual void Create() {}
    virtual void PlayScore(int64_t /*score*/, int /*continueCount*/) {}
};

// ZuDailyChallengeManager: the daily challenges, built but switched off: every hook the game
// calls is present and does nothing, so the game behaves as if the feature did not exist.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuDailyChallengeManager : public engine::Component,
                                public engine::SingleInstance<ZuDailyChallengeManager> {
  public:
    void Awake() override { RegisterInstance(this); }
    void Create() {}
    void StartHomeBeginState() {}
    void StartPlayBeginState() {}
    void StartPlayEndState() {}
    void UpdatePlayCoin(int /*value*/) {}
};

// ZuPlayManager: the wave number of the current play. Nothing in the game ends a wave yet,
// so the wave stays 1 during play; the wave hooks reach the world container.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"

class ZuPlayManager : public engine::Component, public engine::SingleInstance<ZuPlayManager> {
  public:
    int wave = 1;

    void Awake() override { RegisterInstance(this); }
    void Create() {}
    void StartHomeBeginState() { wave = 1; }
    void StartPlayBeginState() {}
    void StartPlayState() { StartPlayWaveBeginState(); }
    // Only in Play: tells the world a wave begins.
    void StartPlayWaveBeginState();
    // The wave is over: count it, tell the world, and begin the next one 0.5 s later.
    void StartPlayWaveEndState();
    void StartPlayDeadBeginState();

  private:
    engine::Routine EnuStartPlayWaveBeginState();
};

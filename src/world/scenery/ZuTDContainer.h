// ZuTDContainer: the root of the play world and the one object the game manager talks to
// about it. It creates the world's objects once, camera first (the player container hands the
// cube to it), and relays each state change to them in a fixed order. It also holds the
// world's shared size constants. Parts of the world that are absent are skipped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuTDContainer : public engine::Component, public engine::SingleInstance<ZuTDContainer> {
  public:
    static constexpr float BlockSize = 1.0f;
    static constexpr int MaxJumpBlockCount = 13;
    static constexpr float MaxJumpDistance = 12.0f;
    static constexpr float MoveSpeed = 12.0f;

    void Awake() override { RegisterInstance(this); }

    virtual void Create();
    virtual void StartHomeBeginState();
    virtual void StartHomeEndState();
    virtual void StartPlayBeginState();
    virtual void StartPlayDeadBeginState();
    virtual void StartPlayEndState();
    virtual void StartResultBeginState();
    virtual void StartResultEndState();
    // Waves concern the play manager only; the world has nothing to do.
    virtual void StartPlayWaveBeginState() {}
    virtual void StartPlayWaveEndState() {}
};

// ZuTDBgPSContainer: the three background particle layers. Every PlayBegin pushes them from
// rest to full sideways drift over 5 s; a death brings them back to rest over 1 s. Each push
// starts from its fixed start value, not from where the last one stopped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuTDBgPS;

class ZuTDBgPSContainer : public engine::Component,
                          public engine::SingleInstance<ZuTDBgPSContainer> {
  public:
    static constexpr float MaxForceOverLifeTimeMultiplierX = -5.0f;
    static constexpr float PushDuration = 5.0f;
    static constexpr float RestDuration = 1.0f;

    ZuTDBgPS* bigPS = nullptr;
    ZuTDBgPS* middlePS = nullptr;
    ZuTDBgPS* smallPS = nullptr;

    void Awake() override { RegisterInstance(this); }

    virtual void Create();
    virtual void StartPlayBeginState();
    virtual void StartPlayDeadBeginState();

  private:
    ZuTDBgPS* FindLayer(const char* name);
    void SetForceOverLifeTimeMultiplierX(float x);
    void TweenPush(float from, float to, float duration);
};

// ZuADInterstitialManager: full-screen ads between runs. It decides by itself whether one is
// shown when offered the chance; isShown is true while one covers the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuADInterstitialManager : public engine::Component,
                                public engine::SingleInstance<ZuADInterstitialManager> {
  public:
    static constexpr float FirstAdDelay = 120.0f;
    static constexpr float StandardFrequencyCap = 120.0f;

    bool isShown = false;
    int showCount = 0;
    float lastAdShownTime = 0.0f;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    virtual void ShowIfAvailable() {}
    virtual bool HasAd() const { return false; }
    virtual void ShowAd() {}
    void SetAdShownTime(float time) { lastAdShownTime = time; }
};

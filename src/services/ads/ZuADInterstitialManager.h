// ZuADInterstitialManager: full-screen ads between runs. It decides by itself whether one is
// shown when offered the chance; isShown is true while one covers the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

class ZuADInterstitialManager : public engine::Component,
                                public engine::SingleInstance<ZuADInterstitialManager> {
  public:
    bool isShown = false;

    void Awake() override { RegisterInstance(this); }
    virtual void ShowIfAvailable() {}
};

// ZuADInterstitialManager: full-screen ads between runs. It decides by itself whether one is
// shown when offered the chance: never in the first 120 s of game time after launch, never
// within 120 s of the last full-screen ad (a rewarded video counts), and only when one is
// loaded. isShown is true while one covers the screen; meanwhile the music is paused and the
// screen is blocked. Only the first click of an ad is reported. An ad the network refuses to
// open leaves everything as it was before the show, with a warning.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"

class ZuADFrame;

class ZuADInterstitialManager : public engine::Component,
                                public engine::SingleInstance<ZuADInterstitialManager> {
  public:
    static constexpr float FirstAdDelay = 120.0f;
    static constexpr float StandardFrequencyCap = 120.0f;
    static constexpr const char* strEnuResumeBGM = "EnuResumeBGM";

    bool isShown = false;
    int showCount = 0;
    float lastAdShownTime = 0.0f;
    std::vector<ZuADFrame*> lAdFrame;
    ZuADFrame* shownADFrame = nullptr;
    int showIndex = 0;

    void Awake() override { RegisterInstance(this); }
    void Start() override;
    void OnApplicationQuit() override { ClearInstance(); }

    virtual void ShowIfAvailable();
    virtual bool HasAd() const;
    virtual void ShowAd();
    void SetAdShownTime(float time) { lastAdShownTime = time; }

    void DidShow() {}
    void DidClick();
    void DidClose();

  private:
    // The music back a frame later, the screen unblocked: what every end of a show does.
    void ResumeAfterAd();
    ZuADFrame* FrameWithAd() const;
    engine::Routine EnuResumeBGM();
    // The name of the shown (or last shown) ad's network, for the click report.
    std::string shownAdName_;
};

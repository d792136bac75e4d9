// ZuADRewardVideoManager: rewarded videos; HasAd says whether one is ready, isShown is true
// while one covers the screen, and a video watched to the end pays for its rewardType, here
// and nowhere else: a continued run, coins, or a shorter daily-reward wait. A video closed
// early pays nothing. Opening one also holds off interstitials for 120 s. A video the network
// refuses to open leaves everything as it was before the show (music, screen, the interstitials'
// wait), with a warning and no analytics, so the next show can go ahead; ShowAd answers false
// then, so the screen that asked can take its button's cover off again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"
#include "game/ZuAdRewardType.h"

class ZuADFrame;

class ZuADRewardVideoManager : public engine::Component,
                               public engine::SingleInstance<ZuADRewardVideoManager> {
  public:
    static constexpr const char* strEnuResumeBGM = "EnuResumeBGM";
    static constexpr const char* strEnuPlaySoundBuyCoin = "EnuPlaySoundBuyCoin";
    // Videos ask for sound only above this volume.
    static constexpr float MinSoundVolume = 0.1f;
    // The screen block's hold while a video opens.
    static constexpr float ShowBlockDuration = 3.0f;

    bool isShown = false;
    bool isCompleted = false;
    ZuAdRewardType rewardType = ZuAdRewardType::None;
    std::vector<ZuADFrame*> lAdFrame;
    ZuADFrame* shownADFrame = nullptr;
    int showIndex = 0;

    void Awake() override { RegisterInstance(this); }
    void Start() override;
    void OnApplicationQuit() override { ClearInstance(); }

    virtual bool HasAd() const;
    // True when the video opened; false when none was ready, one is already open, or the
    // network refused it.
    virtual bool ShowAd(bool soundEnable, ZuAdRewardType rewardType);

    void DidShow() {}
    void DidComplete(double amount);
    void DidClose();
    void DidClick();

  private:
    ZuADFrame* FrameWithAd() const;
    void PayOut();
    // The music back a frame later, the screen unblocked: what every end of a show does.
    void ResumeAfterAd();
    void PayDailyReward(int index, int reduceTime, int notificationDelay);
    engine::Routine EnuResumeBGM();
    engine::Routine EnuPlaySoundBuyCoin();
    std::string shownAdName_;
};

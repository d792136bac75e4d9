// RecordingFrame: an ad adapter for the tests that records what the managers ask of it and
// opens, or refuses, every full-screen show as told.
#pragma once

#include <vector>

#include "services/ads/ZuADFrame.h"

struct RecordingFrame : ZuADFrame {
    bool interstitialReady = true;
    bool videoReady = true;
    bool opens = true;  // false: the network refuses every full-screen show
    int interstitialShows = 0;
    std::vector<bool> videoSound;  // soundEnable of each video shown

    RecordingFrame() { adName = "Recording"; }
    bool HasBanner() override { return true; }
    bool HasInterstitial() override { return interstitialReady; }
    bool ShowInterstitial() override {
        ++interstitialShows;
        return opens;
    }
    bool HasRewardVideo() override { return videoReady; }
    bool ShowRewardVideo(bool soundEnable) override {
        videoSound.push_back(soundEnable);
        return opens;
    }
};

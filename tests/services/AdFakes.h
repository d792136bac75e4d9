// Stand-ins for the ad tests: an adapter that records what the managers ask of it, an
// analytics manager that records the reports, and the daily-reward parts a video pays into.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "audio/ZuSoundManager.h"
#include "progression/ZuNotificationManager.h"
#include "progression/ZuUIDailyRewardContentContainer.h"
#include "progression/ZuUIDailyRewardContentItem.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "support/RecordingFrame.h"

// Records calls in place of the real managers, so a test can compare what was reported, scheduled
// or played. Each fake overrides the virtual methods of its base and appends to a public list or
// raises a counter, which the test reads and clears itself.
struct RecordingAnalytics : ZuAnalyticsManager {
    std::vector<std::string> calls;
    void ADInterstitialShow(const std::string& n) override { calls.push_back("IShow " + n); }
    void ADInterstitialClick(const std::string& n) override { calls.push_back("IClick " + n); }
    // The reward type is left out of the record, so tests can tell videos apart by the reported
    // name alone.
    void ADRewardVideoShow(const std::string& n, ZuAdRewardType) override {
        calls.push_back("VShow " + n);
    }
    void ADRewardVideoClick(const std::string& n, ZuAdRewardType) override {
        calls.push_back("VClick " + n);
    }
};

struct RecordingNotifications : ZuNotificationManager {
    std::vector<std::pair<int, float>> added;
    void AddDailyRewardLocalNotificationIfPossible(int index, float delay) override {
        added.emplace_back(index, delay);
    }
};

struct RecordingDailyItem : ZuUIDailyRewardContentItem {
    int completed = 0;
    void DidCompleteRewardVideoAD() override { ++completed; }
};

struct RecordingSound : ZuSoundManager {
    std::vector<std::string> calls;
    // Left empty so that the base class's own start does not run.
    void Start() override {}
    void StopBGM() override { calls.push_back("StopBGM"); }
    void PlayBGM() override { calls.push_back("PlayBGM"); }
    // Shares one list with the music calls, so a test can also check their order.
    void PlaySoundBuyCoin() override { calls.push_back("BuyCoin"); }
};

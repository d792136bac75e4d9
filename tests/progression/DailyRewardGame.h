// DailyRewardGame: a whole headless game at home with a rewarded-video stand-in, and the few
// steps the daily reward tests take: open the screen, take a reward, watch its video to the
// end (paid the way the video manager pays it), read the notification service.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/TextLabel.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/services/Notifications.h"
#include "progression/ZuDailyRewardClock.h"
#include "progression/ZuNotificationManager.h"
#include "progression/ZuUIDailyRewardContentBtn.h"
#include "progression/ZuUIDailyRewardContentContainer.h"
#include "progression/ZuUIDailyRewardContentItem.h"
#include "progression/ZuUIDailyRewardPanel.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "support/GameHarness.h"

struct VideoStub : ZuADRewardVideoManager {
    bool ready = true;
    std::vector<ZuAdRewardType> shown;
    bool HasAd() const override { return ready; }
    bool ShowAd(bool, ZuAdRewardType type) override {
        shown.push_back(type);
        return true;
    }
};

class DailyRewardGame {
  public:
    explicit DailyRewardGame(std::string now = "2026-03-01T10:00:00",
                             std::filesystem::path dataDir = {},
                             std::optional<std::string> language = {}) {
        GameHarness::Options o;
        o.now = std::move(now);
        o.dataDir = std::move(dataDir);
        o.language = std::move(language);
        o.beforeBuild = [this](engine::Engine& e) {
            video = &e.CreateObject("Video").AddComponent<VideoStub>();
        };
        game = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(game->RunUntil(ZuGameState::Home));
    }

    engine::Engine& engine() { return game->engine(); }
    ZuDataManager& data() { return *ZuDataManager::Instance; }
    ZuUIDailyRewardContentItem& item(int i) {
        return *ZuUIDailyRewardContentContainer::Instance->arrContentItem[static_cast<size_t>(i)];
    }
    platform::Notifications& service() {
        return *ZuGameManager::Instance->platform().notifications;
    }
    std::string timeText(int i) { return item(i).timeText->text(); }
    engine::DateTime now() { return engine().clock().Now(); }

    void OpenScreen() {
        ZuUIDailyRewardPanel::Instance->Show();
        game->RunSeconds(0.5);
    }
    void Take(int i) { item(i).contentBtn->OnClick(); }
    // What the video manager does once a daily-reward video has been watched to the end.
    void PayVideo(int i) {
        data().ReduceDailyRewardRemnantTime(ZuDailyRewardClock::StartDateKey(i),
                                            ZuDailyRewardClock::AdReduceTime(i));
        ZuNotificationManager::Instance->AddDailyRewardLocalNotificationIfPossible(
            i, ZuDailyRewardClock::Delay(i));
        item(i).DidCompleteRewardVideoAD();
    }
    // Starts reward i's wait so that `remaining` seconds are left.
    void LeaveRemaining(int i, double remaining) {
        data().SetDailyRewardStartDate(
            ZuDailyRewardClock::StartDateKey(i),
            now().AddSeconds(remaining - static_cast<double>(ZuDailyRewardClock::Delay(i))));
    }
    void AllowNotifications() {
        data().SetNotificationPermissionType(ZuNotificationPermissionType::Permission);
        ZuNotificationManager::Instance->SetNotificationPermissionType(
            ZuNotificationPermissionType::Permission);
    }
    std::string savedId(int i) {
        return data().GetLocalNotificationId(ZuDailyRewardClock::LocalIdKey(i)).value_or("");
    }

    VideoStub* video = nullptr;
    std::unique_ptr<GameHarness> game;
};

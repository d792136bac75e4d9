// ZuAnalyticsManager: the one door through which the game reports what players do. The game
// manager creates it first of all managers; every report is fire-and-forget and is dropped
// while no back end exists. It turns the game's enumerations into their names and adds the
// scene name (the game state, then "-" and the top panel's object name when a panel is
// shown) where an event carries one. Progress reports only starts and completions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "game/ZuAdRewardType.h"
#include "progression/ZuChallengeType.h"
#include "services/analytics/ZuAnalytics.h"
#include "services/analytics/ZuAnalyticsAddVirtualCurrencyType.h"
#include "services/analytics/ZuAnalyticsProgressStatus.h"
#include "services/analytics/ZuAnalyticsSubtractVirtualCurrencyType.h"

class ZuAnalyticsManager : public engine::Component,
                           public engine::SingleInstance<ZuAnalyticsManager> {
  public:
    // The back end; none until Create.
    std::unique_ptr<ZuAnalytics> analytics;

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    virtual void Create();
    virtual void AddVirtualCurrency(const std::string& currency, float resultAmount,
                                    float addAmount, ZuAnalyticsAddVirtualCurrencyType addType,
                                    const std::string& productName);
    virtual void SubtractVirtualCurrency(const std::string& currency, float resultAmount,
                                         float subtractAmount,
                                         ZuAnalyticsSubtractVirtualCurrencyType subtractType,
                                         const std::string& productName);
    virtual void Progress(ZuAnalyticsProgressStatus status, ZuChallengeType challengeType,
                          int bestScoreUserLevel, int playCountUserLevel, int percent);
    virtual void PlayScore(int64_t score, int continueCount);
    virtual void ADRewardVideoShow(const std::string& adName, ZuAdRewardType rewardType);
    virtual void ADRewardVideoClick(const std::string& adName, ZuAdRewardType rewardType);
    virtual void ADInterstitialShow(const std::string& adName);
    virtual void ADInterstitialClick(const std::string& adName);
    virtual void ADNativeBadgeShow(const std::string& adName);
    virtual void ADNativeBadgeClick(const std::string& adName);
    virtual void ClickZUKLARStore();
    virtual void ClickZUKLARSite();
    virtual void LaunchWithLocalNotification();
    virtual void LaunchWithRemoteNotification();
    virtual void Share(const std::string& shareType);
    virtual void ShareGIF(const std::string& shareType);
    virtual void UseItem(const std::string& productName);
    virtual void BuyCharacter(const std::string& productName);

    // The current scene's name as events carry it.
    static std::string GetSceneName();

    static const char* AddTypeName(ZuAnalyticsAddVirtualCurrencyType type);
    static const char* SubtractTypeName(ZuAnalyticsSubtractVirtualCurrencyType type);
    static const char* ProgressStatusName(ZuAnalyticsProgressStatus status);
};

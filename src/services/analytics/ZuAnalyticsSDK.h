// ZuAnalyticsSDK: the analytics back end over the platform's analytics SDK. It logs each
// report as a named event with its parameters in a fixed order; an empty text goes out as
// "None". At creation it checks the SDK's dependencies and enables collection when they are
// available; otherwise it asks for a fix, whose answer arrives later and only stores the
// status and enables collection (or logs an error). Reports go to the SDK meanwhile as usual.
#pragma once

#include <atomic>
#include <memory>

#include "platform/analytics/AnalyticsSink.h"
#include "services/analytics/ZuAnalytics.h"

namespace engine {
class Log;
}

class ZuAnalyticsSDK : public ZuAnalytics {
  public:
    // `sdk` may be null: then every report is dropped.
    ZuAnalyticsSDK(platform::AnalyticsSink* sdk, engine::Log& log);

    platform::AnalyticsDependencyStatus dependencyStatus() const { return dependencyStatus_; }

    void AddVirtualCurrency(const std::string& currency, float resultAmount, float addAmount,
                            const std::string& addType, const std::string& productName) override;
    void SubtractVirtualCurrency(const std::string& currency, float resultAmount,
                                 float subtractAmount, const std::string& subtractType,
                                 const std::string& productName) override;
    void Progress(const std::string& progressStatus, const std::string& challengeType,
                  int bestScoreUserLevel, int playCountUserLevel, int percent) override;
    void PlayScore(int64_t score, int continueCount) override;
    void ADRewardVideoShow(const std::string& adName, const std::string& rewardType,
                           const std::string& sceneName) override;
    void ADRewardVideoClick(const std::string& adName, const std::string& rewardType,
                            const std::string& sceneName) override;
    void ADInterstitialShow(const std::string& adName, const std::string& sceneName) override;
    void ADInterstitialClick(const std::string& adName, const std::string& sceneName) override;
    void ADNativeBadgeShow(const std::string& adName, const std::string& sceneName) override;
    void ADNativeBadgeClick(const std::string& adName, const std::string& sceneName) override;
    void OpenUrl(const std::string& siteName) override;
    void LaunchWithLocalNotification() override;
    void LaunchWithRemoteNotification() override;
    void Share(const std::string& shareType, const std::string& sceneName) override;
    void UseItem(const std::string& productName) override;
    void BuyCharacter(const std::string& productName) override;

  private:
    void OnDependenciesFixed(platform::AnalyticsDependencyStatus status);

    platform::AnalyticsSink* sdk_;
    engine::Log& log_;
    // Written by the fix's completion, read anywhere.
    std::atomic<platform::AnalyticsDependencyStatus> dependencyStatus_{
        platform::AnalyticsDependencyStatus::UnavailableOther};
    // Lets a completion that arrives after this back end went away do nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

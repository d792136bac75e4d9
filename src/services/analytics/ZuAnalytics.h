// ZuAnalytics: an analytics back end as the analytics manager sees it. Every operation is a
// fire-and-forget report; the manager has already turned enumerations into their names.
#pragma once

#include <cstdint>
#include <string>

// Defines the reports a back end must accept, using plain strings and numbers so that an
// implementation needs none of the game's enumerations. ZuAnalyticsManager owns one through this
// interface and fills in the type names and scene names before calling it.
class ZuAnalytics {
  public:
    // The manager deletes its back end through a pointer to this class, which requires a virtual
    // destructor.
    virtual ~ZuAnalytics() = default;

    virtual void AddVirtualCurrency(const std::string& currency, float resultAmount,
                                    float addAmount, const std::string& addType,
                                    const std::string& productName) = 0;
    virtual void SubtractVirtualCurrency(const std::string& currency, float resultAmount,
                                         float subtractAmount, const std::string& subtractType,
                                         const std::string& productName) = 0;
    // Through the manager, progressStatus is only ever "Start" or "Complete", as it filters out
    // the other stages.
    virtual void Progress(const std::string& progressStatus, const std::string& challengeType,
                          int bestScoreUserLevel, int playCountUserLevel, int percent) = 0;
    virtual void PlayScore(int64_t score, int continueCount) = 0;
    // rewardType is an enumerator name such as "ShopCoin", or "None" for an unknown value.
    virtual void ADRewardVideoShow(const std::string& adName, const std::string& rewardType,
                                   const std::string& sceneName) = 0;
    virtual void ADRewardVideoClick(const std::string& adName, const std::string& rewardType,
                                    const std::string& sceneName) = 0;
    virtual void ADInterstitialShow(const std::string& adName, const std::string& sceneName) = 0;
    virtual void ADInterstitialClick(const std::string& adName, const std::string& sceneName) = 0;
    virtual void ADNativeBadgeShow(const std::string& adName, const std::string& sceneName) = 0;
    virtual void ADNativeBadgeClick(const std::string& adName, const std::string& sceneName) = 0;
    // Takes a label such as "ZUKLAR-Store", not an address.
    virtual void OpenUrl(const std::string& siteName) = 0;
    virtual void LaunchWithLocalNotification() = 0;
    virtual void LaunchWithRemoteNotification() = 0;
    // shareType starts with "GIF-" when the report comes from the manager's ShareGIF.
    virtual void Share(const std::string& shareType, const std::string& sceneName) = 0;
    virtual void UseItem(const std::string& productName) = 0;
    virtual void BuyCharacter(const std::string& productName) = 0;
};

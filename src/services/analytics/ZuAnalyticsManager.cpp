/*
 * Forwards the game's reports to the analytics back end, translating enumerations to names on the
 * way. Create must run before reports can get through, since each method tests the analytics
 * pointer and drops the report while it is null. Ad and share reports also pick up the scene name
 * from GetSceneName, read from the game manager and the UI container at the moment of the call.
 */
#include "services/analytics/ZuAnalyticsManager.h"

#include "engine/core/Engine.h"
#include "game/ZuGameManager.h"
#include "game/ZuGameState.h"
#include "services/ads/ZuAdRewardTypeName.h"
#include "services/analytics/ZuAnalyticsSDK.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIScenePanel.h"

// Without a game manager the sink is null, but a back end is still made; ZuAnalyticsSDK then
// discards the events itself. A second call replaces and destroys the earlier back end.
void ZuAnalyticsManager::Create() {
    platform::AnalyticsSink* sink =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().analyticsSink : nullptr;
    analytics = std::make_unique<ZuAnalyticsSDK>(sink, engine().log());
}

// Builds the name from live state, so it describes the scene when the report is made. A state
// named "Play" under a top panel called "Pause" would give "Play-Pause", and just "Play" with no
// panel shown. Without a game manager the state part comes from ZuGameState::None.
std::string ZuAnalyticsManager::GetSceneName() {
    const ZuGameState state =
        ZuGameManager::Instance ? ZuGameManager::Instance->currGameState : ZuGameState::None;
    std::string name = ZuGameStateName(state);
    if (ZuUIContainer::Instance && ZuUIContainer::Instance->GetShownScenePanelCount() > 0) {
        // The pointer is tested as well as the count, so a missing top panel leaves the plain
        // state name.
        if (ZuUIScenePanel* top = ZuUIContainer::Instance->GetLastShownScenePanel())
            name += "-" + top->gameObject().name();
    }
    return name;
}

// A value without an enumerator gives "None" too. That includes 0, because the enumeration jumps
// from -1 to 1. The names are sent as event data, so renaming a string here changes what reports
// contain.
const char* ZuAnalyticsManager::AddTypeName(ZuAnalyticsAddVirtualCurrencyType type) {
    switch (type) {
        case ZuAnalyticsAddVirtualCurrencyType::None:
            return "None";
        case ZuAnalyticsAddVirtualCurrencyType::VideoADReward:
            return "VideoADReward";
        case ZuAnalyticsAddVirtualCurrencyType::DailyReward:
            return "DailyReward";
        case ZuAnalyticsAddVirtualCurrencyType::DailyChallenge:
            return "DailyChallenge";
        case ZuAnalyticsAddVirtualCurrencyType::NotiReward:
            return "NotiReward";
        case ZuAnalyticsAddVirtualCurrencyType::Play:
            return "Play";
        case ZuAnalyticsAddVirtualCurrencyType::End:
            return "End";
    }
    return "None";
}

// Works like AddTypeName, for the reasons coins are spent. BuyCharacter here is only a reason on a
// spending report; the BuyCharacter method sends a separate event.
const char* ZuAnalyticsManager::SubtractTypeName(ZuAnalyticsSubtractVirtualCurrencyType type) {
    switch (type) {
        case ZuAnalyticsSubtractVirtualCurrencyType::None:
            return "None";
        case ZuAnalyticsSubtractVirtualCurrencyType::BuyItem:
            return "BuyItem";
        case ZuAnalyticsSubtractVirtualCurrencyType::BuyCharacter:
            return "BuyCharacter";
        case ZuAnalyticsSubtractVirtualCurrencyType::Continue:
            return "Continue";
        case ZuAnalyticsSubtractVirtualCurrencyType::End:
            return "End";
    }
    return "None";
}

// Names every stage, although Progress passes on only two of them.
const char* ZuAnalyticsManager::ProgressStatusName(ZuAnalyticsProgressStatus status) {
    switch (status) {
        case ZuAnalyticsProgressStatus::None:
            return "None";
        case ZuAnalyticsProgressStatus::Start:
            return "Start";
        case ZuAnalyticsProgressStatus::Ongoing:
            return "Ongoing";
        case ZuAnalyticsProgressStatus::Fail:
            return "Fail";
        case ZuAnalyticsProgressStatus::Complete:
            return "Complete";
        case ZuAnalyticsProgressStatus::End:
            return "End";
    }
    return "None";
}

void ZuAnalyticsManager::AddVirtualCurrency(const std::string& currency, float resultAmount,
                                            float addAmount,
                                            ZuAnalyticsAddVirtualCurrencyType addType,
                                            const std::string& productName) {
    if (analytics)
        analytics->AddVirtualCurrency(currency, resultAmount, addAmount, AddTypeName(addType),
                                      productName);
}

void ZuAnalyticsManager::SubtractVirtualCurrency(
    const std::string& currency, float resultAmount, float subtractAmount,
    ZuAnalyticsSubtractVirtualCurrencyType subtractType, const std::string& productName) {
    if (analytics)
        analytics->SubtractVirtualCurrency(currency, resultAmount, subtractAmount,
                                           SubtractTypeName(subtractType), productName);
}

void ZuAnalyticsManager::Progress(ZuAnalyticsProgressStatus status, ZuChallengeType challengeType,
                                  int bestScoreUserLevel, int playCountUserLevel, int percent) {
    if (!analytics)
        return;
    // Ongoing, Fail, None and End stop here. A Fail at 80 percent sends nothing, while a Complete
    // at 100 percent goes on with the status "Complete".
    if (status != ZuAnalyticsProgressStatus::Start && status != ZuAnalyticsProgressStatus::Complete)
        return;
    analytics->Progress(ProgressStatusName(status), ZuChallengeTypeName(challengeType),
                        bestScoreUserLevel, playCountUserLevel, percent);
}

// Passes both numbers on unchanged, with no scene name.
void ZuAnalyticsManager::PlayScore(int64_t score, int continueCount) {
    if (analytics)
        analytics->PlayScore(score, continueCount);
}

// The reward type comes from the caller and is not read from the rewarded video manager, so it
// must be the type that belongs to this ad.
void ZuAnalyticsManager::ADRewardVideoShow(const std::string& adName, ZuAdRewardType rewardType) {
    if (analytics)
        analytics->ADRewardVideoShow(adName, ZuAdRewardTypeName(rewardType), GetSceneName());
}

void ZuAnalyticsManager::ADRewardVideoClick(const std::string& adName, ZuAdRewardType rewardType) {
    if (analytics)
        analytics->ADRewardVideoClick(adName, ZuAdRewardTypeName(rewardType), GetSceneName());
}

// Interstitials carry no reward type, so the ad name and the scene are all that is passed.
void ZuAnalyticsManager::ADInterstitialShow(const std::string& adName) {
    if (analytics)
        analytics->ADInterstitialShow(adName, GetSceneName());
}

void ZuAnalyticsManager::ADInterstitialClick(const std::string& adName) {
    if (analytics)
        analytics->ADInterstitialClick(adName, GetSceneName());
}

void ZuAnalyticsManager::ADNativeBadgeShow(const std::string& adName) {
    if (analytics)
        analytics->ADNativeBadgeShow(adName, GetSceneName());
}

void ZuAnalyticsManager::ADNativeBadgeClick(const std::string& adName) {
    if (analytics)
        analytics->ADNativeBadgeClick(adName, GetSceneName());
}

// Reports the click only; opening the store page is left to the caller. The label tells it apart
// from ClickZUKLARSite, which uses the same OpenUrl report.
void ZuAnalyticsManager::ClickZUKLARStore() {
    if (analytics)
        analytics->OpenUrl("ZUKLAR-Store");
}

void ZuAnalyticsManager::ClickZUKLARSite() {
    if (analytics)
        analytics->OpenUrl("ZUKLAR-Site");
}

void ZuAnalyticsManager::LaunchWithLocalNotification() {
    if (analytics)
        analytics->LaunchWithLocalNotification();
}

void ZuAnalyticsManager::LaunchWithRemoteNotification() {
    if (analytics)
        analytics->LaunchWithRemoteNotification();
}

void ZuAnalyticsManager::Share(const std::string& shareType) {
    if (analytics)
        analytics->Share(shareType, GetSceneName());
}

// Uses the same report as Share, with the type prefixed: "Link" becomes "GIF-Link". An empty type
// still gives "GIF-", so it does not count as empty further on.
void ZuAnalyticsManager::ShareGIF(const std::string& shareType) {
    if (analytics)
        analytics->Share("GIF-" + shareType, GetSceneName());
}

// No scene is added here or in BuyCharacter. An empty product name is passed on, and
// ZuAnalyticsSDK drops it.
void ZuAnalyticsManager::UseItem(const std::string& productName) {
    if (analytics)
        analytics->UseItem(productName);
}

void ZuAnalyticsManager::BuyCharacter(const std::string& productName) {
    if (analytics)
        analytics->BuyCharacter(productName);
}

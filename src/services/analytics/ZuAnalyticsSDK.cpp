/*
 * Turns analytics reports into named events with parameters and hands them to a platform sink. The
 * constructor checks the sink's dependencies and enables collection at once, or after an
 * asynchronous repair succeeds. The event methods test only that a sink exists, not the dependency
 * status, so without one every report is dropped. Optional text is sent as "None" when empty,
 * while events whose single text is their whole content are skipped instead.
 */
#include "services/analytics/ZuAnalyticsSDK.h"

#include "engine/core/Log.h"

namespace {
using platform::AnalyticsParam;

// Keeps a parameter present and readable when its text is empty: "" becomes "None", and "Play"
// stays "Play".
std::string OrNone(const std::string& s) {
    return s.empty() ? std::string("None") : s;
}
}  // namespace

ZuAnalyticsSDK::ZuAnalyticsSDK(platform::AnalyticsSink* sdk, engine::Log& log)
    : sdk_(sdk), log_(log) {
    // Set before the sink test, so an object without a sink reports itself as unavailable.
    dependencyStatus_ = platform::AnalyticsDependencyStatus::UnavailableOther;
    if (!sdk_)
        return;
    dependencyStatus_ = sdk_->CheckDependencies();
    if (dependencyStatus_ == platform::AnalyticsDependencyStatus::Available) {
        sdk_->SetCollectionEnabled(true);
        return;
    }
    // The repair may finish after this object is gone. The callback holds a raw this pointer, so
    // it looks at the weak reference first and touches the object only while alive_ still exists.
    // Capturing the shared pointer instead would keep the token alive and defeat the test.
    std::weak_ptr<int> alive = alive_;
    sdk_->FixDependenciesAsync([this, alive](platform::AnalyticsDependencyStatus status) {
        if (!alive.expired())
            OnDependenciesFixed(status);
    });
}

// Uses sdk_ without a null test, because the constructor registers this callback only when a sink
// exists. If the repair fails, collection is not enabled here and the status is logged as an
// error.
void ZuAnalyticsSDK::OnDependenciesFixed(platform::AnalyticsDependencyStatus status) {
    dependencyStatus_ = status;
    if (status == platform::AnalyticsDependencyStatus::Available) {
        sdk_->SetCollectionEnabled(true);
        return;
    }
    log_.Error("Could not resolve all analytics dependencies: {}",
               platform::AnalyticsDependencyStatusName(status));
}

void ZuAnalyticsSDK::AddVirtualCurrency(const std::string& currency, float resultAmount,
                                        float addAmount, const std::string& addType,
                                        const std::string& productName) {
    if (!sdk_)
        return;
    // Widening float to double is exact, so 2.5 arrives as 2.5. The amount and type keys differ
    // from those of the spending event: AddAmount and AddType here, SubtractAmount and
    // SubtractType there.
    sdk_->LogEvent(platform::AnalyticsSink::EventEarnVirtualCurrency,
                   {AnalyticsParam("ResultAmount", static_cast<double>(resultAmount)),
                    AnalyticsParam("Currency", OrNone(currency)),
                    AnalyticsParam("AddAmount", static_cast<double>(addAmount)),
                    AnalyticsParam("AddType", OrNone(addType)),
                    AnalyticsParam("Product", OrNone(productName))});
}

void ZuAnalyticsSDK::SubtractVirtualCurrency(const std::string& currency, float resultAmount,
                                             float subtractAmount, const std::string& subtractType,
                                             const std::string& productName) {
    if (!sdk_)
        return;
    sdk_->LogEvent(platform::AnalyticsSink::EventSpendVirtualCurrency,
                   {AnalyticsParam("ResultAmount", static_cast<double>(resultAmount)),
                    AnalyticsParam("Currency", OrNone(currency)),
                    AnalyticsParam("SubtractAmount", static_cast<double>(subtractAmount)),
                    AnalyticsParam("SubtractType", OrNone(subtractType)),
                    AnalyticsParam("Product", OrNone(productName))});
}

// The status is not part of the event, so Start and Complete reports share one event name and one
// set of keys.
void ZuAnalyticsSDK::Progress(const std::string& /*progressStatus*/,
                              const std::string& challengeType, int bestScoreUserLevel,
                              int playCountUserLevel, int percent) {
    if (!sdk_)
        return;
    // The counts are widened to int64_t, the integer type that PlayScore also sends.
    sdk_->LogEvent("Progress",
                   {AnalyticsParam("ChallengeType", OrNone(challengeType)),
                    AnalyticsParam("UserLevel-BestScore", static_cast<int64_t>(bestScoreUserLevel)),
                    AnalyticsParam("UserLevel-PlayCount", static_cast<int64_t>(playCountUserLevel)),
                    AnalyticsParam("Percent", static_cast<int64_t>(percent))});
}

void ZuAnalyticsSDK::PlayScore(int64_t score, int continueCount) {
    if (!sdk_)
        return;
    sdk_->LogEvent("PlayScore", {AnalyticsParam("Score", score),
                                 AnalyticsParam("Continue", static_cast<int64_t>(continueCount))});
}

// Ad reports share the event name "Ad" and are told apart by AdType and EventType. The ad name is
// left out for rewarded videos and interstitials; only badges send it.
void ZuAnalyticsSDK::ADRewardVideoShow(const std::string& /*adName*/, const std::string& rewardType,
                                       const std::string& sceneName) {
    if (!sdk_)
        return;
    sdk_->LogEvent("Ad",
                   {AnalyticsParam("AdType", "RewardVideo"), AnalyticsParam("EventType", "Show"),
                    AnalyticsParam("RewardType", OrNone(rewardType)),
                    AnalyticsParam("Scene", OrNone(sceneName))});
}

void ZuAnalyticsSDK::ADRewardVideoClick(const std::string& /*adName*/,
                                        const std::string& rewardType,
                                        const std::string& sceneName) {
    if (!sdk_)
        return;
    sdk_->LogEvent("Ad",
                   {AnalyticsParam("AdType", "RewardVideo"), AnalyticsParam("EventType", "Click"),
                    AnalyticsParam("RewardType", OrNone(rewardType)),
                    AnalyticsParam("Scene", OrNone(sceneName))});
}

// Has no RewardType key, unlike the rewarded video events.
void ZuAnalyticsSDK::ADInterstitialShow(const std::string& /*adName*/,
                                        const std::string& sceneName) {
    if (!sdk_)
        return;
    sdk_->LogEvent("Ad",
                   {AnalyticsParam("AdType", "Interstitial"), AnalyticsParam("EventType", "Show"),
                    AnalyticsParam("Scene", OrNone(sceneName))});
}

void ZuAnalyticsSDK::ADInterstitialClick(const std::string& /*adName*/,
                                         const std::string& sceneName) {
    if (!sdk_)
        return;
    sdk_->LogEvent("Ad",
                   {AnalyticsParam("AdType", "Interstitial"), AnalyticsParam("EventType", "Click"),
                    AnalyticsParam("Scene", OrNone(sceneName))});
}

void ZuAnalyticsSDK::ADNativeBadgeShow(const std::string& adName, const std::string& sceneName) {
    if (!sdk_)
        return;
    // Here the ad name is sent, as AdNetwork and exactly as given, without the "None" replacement.
    sdk_->LogEvent(
        "Ad", {AnalyticsParam("AdType", "Badge"), AnalyticsParam("EventType", "Show"),
               AnalyticsParam("AdNetwork", adName), AnalyticsParam("Scene", OrNone(sceneName))});
}

void ZuAnalyticsSDK::ADNativeBadgeClick(const std::string& adName, const std::string& sceneName) {
    if (!sdk_)
        return;
    sdk_->LogEvent(
        "Ad", {AnalyticsParam("AdType", "Badge"), AnalyticsParam("EventType", "Click"),
               AnalyticsParam("AdNetwork", adName), AnalyticsParam("Scene", OrNone(sceneName))});
}

void ZuAnalyticsSDK::OpenUrl(const std::string& siteName) {
    // An event without a site would say nothing, so an empty name drops it instead of sending
    // "None".
    if (!sdk_ || siteName.empty())
        return;
    sdk_->LogEvent("OpenUrl", {AnalyticsParam("Site", siteName)});
}

// Both launch reports use the event "LaunchWith"; NotiType holds "Local" or "Remote".
void ZuAnalyticsSDK::LaunchWithLocalNotification() {
    if (sdk_)
        sdk_->LogEvent("LaunchWith", {AnalyticsParam("NotiType", "Local")});
}

void ZuAnalyticsSDK::LaunchWithRemoteNotification() {
    if (sdk_)
        sdk_->LogEvent("LaunchWith", {AnalyticsParam("NotiType", "Remote")});
}

void ZuAnalyticsSDK::Share(const std::string& shareType, const std::string& sceneName) {
    if (!sdk_)
        return;
    // A GIF share arrives with its prefix already in shareType, so it needs no event of its own.
    sdk_->LogEvent("Share", {AnalyticsParam("ShareType", OrNone(shareType)),
                             AnalyticsParam("Scene", OrNone(sceneName))});
}

void ZuAnalyticsSDK::UseItem(const std::string& productName) {
    // The product is the only content, so an empty name sends nothing. BuyCharacter follows the
    // same rule.
    if (!sdk_ || productName.empty())
        return;
    sdk_->LogEvent("Item", {AnalyticsParam("Use", productName)});
}

void ZuAnalyticsSDK::BuyCharacter(const std::string& productName) {
    if (!sdk_ || productName.empty())
        return;
    // The product goes under the key "Product" in a "Buy" event, whereas UseItem puts it under
    // "Use" in an "Item" event.
    sdk_->LogEvent("Buy", {AnalyticsParam("Product", productName)});
}

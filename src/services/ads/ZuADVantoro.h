// ZuADVantoro: the game's one ad network adapter, over the platform's ad network. Every
// request carries the keywords "game", "casual", "arcade" and nothing else. From creation on
// an interstitial and a rewarded video are always loaded, loading, or waiting 60 s of game
// time to retry (one retry pending per format, however many failures); each is reloaded as
// soon as it closes. The banner view is made on the first ShowBanner and then only shown and
// hidden. The network's events reach the managers on the main thread; each also goes into
// the trace as an "ad" line.
#pragma once

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "platform/ads/AdNetwork.h"
#include "services/ads/ZuADFrame.h"
#include "services/ads/ZuADStatus.h"

namespace platform {
class Settings;
}

class ZuADVantoro : public ZuADFrame {
  public:
    static constexpr double FetchRetryDelay = 60.0;
    static constexpr const char* strEnuFetchInterstitial = "EnuFetchInterstitial";
    static constexpr const char* strEnuFetchRewardVideo = "EnuFetchRewardVideo";

    platform::AdNetwork::AdId bannerView = platform::AdNetwork::kNoAd;
    platform::AdPosition BannerPosition = platform::AdPosition::Top;
    ZuADStatus bannerStatus = ZuADStatus::None;
    platform::AdNetwork::AdId interstitial = platform::AdNetwork::kNoAd;
    platform::AdNetwork::AdId rewardBasedVideo = platform::AdNetwork::kNoAd;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardVideoId;

    // Without arguments it takes the network and settings the game was given.
    ZuADVantoro() = default;
    ZuADVantoro(platform::AdNetwork* network, const platform::Settings* settings)
        : network_(network), settings_(settings), explicit_(true) {}

    void Awake() override;

    bool HasBanner() override { return true; }
    void ShowBanner() override;
    void HideBanner() override;
    void FetchInterstitial() override { CreateInterstitialAd(); }
    bool HasInterstitial() override;
    bool ShowInterstitial() override;
    void FetchRewardVideo() override;
    bool HasRewardVideo() override;
    bool ShowRewardVideo(bool soundEnable) override;

    static platform::AdRequest CreateAdRequest();
    // The adapter on `object`, a new ZuADVantoro when it has none: the managers on "AD" share it.
    static ZuADFrame& EnsureOn(engine::GameObject& object);
    platform::AdNetwork* network() const { return network_; }

  private:
    void CreateInterstitialAd();
    engine::Routine EnuFetchInterstitial(double delay);
    engine::Routine EnuFetchRewardVideo(double delay);
    void HandleBannerLoaded();
    void HandleBannerFailedToLoad(const std::string& error);
    void HandleInterstitialFailedToLoad(const std::string& error);
    void HandleInterstitialClosed();
    void OnInterstisialLeavingApp();
    void HandleRewardVideoFailedToLoad(const std::string& error);
    void HandleRewardVideoRewarded(double amount);
    void HandleRewardVideoClosed();
    void HandleRewardVideoLeavingApp();
    void TraceAd(platform::AdFormat format, const char* action);

    platform::AdNetwork* network_ = nullptr;
    const platform::Settings* settings_ = nullptr;
    bool explicit_ = false;
};

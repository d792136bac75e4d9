// AdNetwork: a local house-ad network behind the interface a phone's ad SDK offers: a banner
// view, interstitials and one shared rewarded video, each created for a unit id, loaded with a
// request and reporting through listeners. A load answers after the configured delay of the
// engine's real time and fills at the configured rate; every listener runs on the main thread,
// from the engine's routines, never from inside the call that caused it. Full-screen ads open
// an overlay of ours in front of the screen UI (when there is one): an interstitial that can
// be closed after a few seconds, a rewarded video that counts down and pays once it reaches
// the end. A script or a test finishes the open ad with CompleteOpenAd / CloseOpenAd.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/util/Random.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace platform {

class Settings;
class Localization;

enum class AdFormat { Banner, Interstitial, Rewarded };
// Where a banner sits; the values are the usual SDK ones.
enum class AdPosition { Top = 0, Bottom = 1 };

const char* AdFormatName(AdFormat format);

// What an ad is asked for with.
struct AdRequest {
    std::vector<std::string> keywords;
};

// Tuning of the local network, from the "ads" settings.
struct AdNetworkSettings {
    double loadDelaySeconds = 1.0;               // real seconds from Load to its answer
    double fillRate = 1.0;                       // share of loads that fill (0..1)
    double interstitialCloseDelaySeconds = 3.0;  // until an interstitial can be closed
    double rewardedSeconds = 5.0;                // length of a rewarded video
    double rewardAmount = 1.0;                   // what the rewarded event carries

    static AdNetworkSettings From(const Settings* settings);
};

// An ad's events; any may be empty. They run on the main thread.
struct AdListener {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opening;                // full screen: opened; banner: tapped open
    std::function<void()> started;                // a rewarded video started playing
    std::function<void(double amount)> rewarded;  // a rewarded video was watched to the end
    std::function<void()> closed;                 // a full-screen ad went away
    std::function<void()> leavingApplication;     // the player tapped a full-screen ad
};

class AdNetwork {
  public:
    using AdId = uint32_t;
    static constexpr AdId kNoAd = 0;
    static constexpr const char* kBannerTemplate = "Prefabs/UI/Ad Banner";
    static constexpr const char* kInterstitialTemplate = "Prefabs/UI/Ad Interstitial";
    static constexpr const char* kRewardedTemplate = "Prefabs/UI/Ad Rewarded Video";

    // `texts` (may be null) gives the overlays' words; `seed` the fill draws.
    AdNetwork(engine::Engine& engine, AdNetworkSettings settings, uint64_t seed,
              const Localization* texts = nullptr);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    AdId CreateBanner(std::string unitId, AdPosition position, AdListener listener);
    AdId CreateInterstitial(std::string unitId, AdListener listener);
    // The one rewarded video object every caller shares.
    AdId RewardedVideo();
    void SetListener(AdId ad, AdListener listener);

    // Starts a load; a load under way is replaced. `unitId` non-empty sets the ad's unit.
    void Load(AdId ad, const AdRequest& request, const std::string& unitId = {});
    bool IsLoaded(AdId ad) const;
    // A banner shows once loaded, until hidden; a full-screen ad opens if loaded and no other
    // one is open. False when the ad did not open (a banner: only for an unknown id).
    bool Show(AdId ad);
    void Hide(AdId ad);
    // Forgets the ad; its pending load never answers. The shared video is never destroyed.
    void Destroy(AdId ad);

    // The open full-screen ad, finished as a player would. False when none is open.
    bool CompleteOpenAd();
    bool CloseOpenAd();
    bool ClickOpenAd();
    std::optional<AdFormat> OpenFormat() const;
    bool BannerVisible(AdId ad) const;

    // What was asked, for the record.
    const AdRequest* LastRequest(AdId ad) const;
    int requestCount() const { return requestCount_; }
    const AdNetworkSettings& settings() const { return settings_; }

  private:
    enum class State { Idle, Loading, Loaded, Failed, Open };
    struct Ad {
        AdFormat format = AdFormat::Banner;
        std::string unitId;
        AdPosition position = AdPosition::Top;
        AdListener listener;
        State state = State::Idle;
        bool wantShown = false;  // banner: shown by the caller
        std::optional<AdRequest> lastRequest;
    };

    Ad* Find(AdId ad);
    const Ad* Find(AdId ad) const;
    std::string LoadCallName(AdId ad) const;
    void Answer(AdId ad);
    void Open(AdId ad);
    void Finish(bool completed);
    void UpdateBanner(AdId ad);
    engine::GameObject* Overlay(const char* templatePath);
    void WireOverlay(engine::GameObject& overlay);
    void SetLabel(engine::GameObject& overlay, const char* child, const std::string& text);
    std::string Text(const char* term, const char* fallback) const;
    engine::Routine RunInterstitial();
    engine::Routine RunRewarded();

    engine::Engine& engine_;
    AdNetworkSettings settings_;
    engine::Random random_;
    const Localization* texts_;
    std::map<AdId, Ad> ads_;
    AdId nextId_ = 1;
    AdId rewarded_ = kNoAd;
    AdId open_ = kNoAd;
    int requestCount_ = 0;
    std::map<std::string, engine::GameObject*> overlays_;  // by template, built once
};

}  // namespace platform

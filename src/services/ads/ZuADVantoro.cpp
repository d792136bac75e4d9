/*
 * Runs banner, interstitial and rewarded video ads through one platform ad network and passes
 * their events to the manager for that format. Awake picks the network and the unit ids, then
 * starts the first interstitial and rewarded loads, while the banner waits for ShowBanner.
 * Listener callbacks come back to this object, where, depending on the event, it writes a trace
 * line, tells the manager if one exists, and starts or schedules the next load. Without a network
 * the show and fetch calls do nothing, and HasInterstitial and HasRewardVideo return false.
 */
#include "services/ads/ZuADVantoro.h"

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "game/ZuGameManager.h"
#include "platform/settings/Settings.h"
#include "services/ads/ZuADBannerManager.h"
#include "services/ads/ZuADInterstitialManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "services/ads/ZuAdRewardTypeName.h"

platform::AdRequest ZuADVantoro::CreateAdRequest() {
    return platform::AdRequest{{"game", "casual", "arcade"}};
}

// The lookup uses the base type, so an adapter of another ZuADFrame kind already on the object is
// returned as it is and no second one is added.
ZuADFrame& ZuADVantoro::EnsureOn(engine::GameObject& object) {
    if (ZuADFrame* frame = object.GetComponent<ZuADFrame>())
        return *frame;
    return object.AddComponent<ZuADVantoro>();
}

void ZuADVantoro::Awake() {
    // A network and settings passed to the constructor are kept, even when they are null; only a
    // default-built adapter takes them from the game manager.
    if (!explicit_ && ZuGameManager::Instance) {
        network_ = ZuGameManager::Instance->platform().adNetwork;
        settings_ = ZuGameManager::Instance->platform().settings;
    }
    if (settings_) {
        // The current adName is its own fallback, so a missing setting leaves the name unchanged,
        // while the unit ids fall back to empty strings.
        adName = settings_->GetString("app.networkName", adName);
        bannerId = settings_->GetString("ads.bannerUnitId", "");
        interstitialId = settings_->GetString("ads.interstitialUnitId", "");
        rewardVideoId = settings_->GetString("ads.rewardedUnitId", "");
    }
    if (!network_)
        return;
    CreateInterstitialAd();
    // The rewarded video is obtained from the network, not created here, so its listener is
    // attached separately. That happens before the first fetch, so that the events of that load
    // have a receiver.
    rewardBasedVideo = network_->RewardedVideo();
    platform::AdListener video;
    video.loaded = [this] { TraceAd(platform::AdFormat::Rewarded, "load"); };
    video.failedToLoad = [this](const std::string& e) { HandleRewardVideoFailedToLoad(e); };
    // The start of playback is accepted without a trace line or a call to the manager.
    video.started = [] {};
    video.rewarded = [this](double amount) { HandleRewardVideoRewarded(amount); };
    video.closed = [this] { HandleRewardVideoClosed(); };
    video.leavingApplication = [this] { HandleRewardVideoLeavingApp(); };
    network_->SetListener(rewardBasedVideo, std::move(video));
    FetchRewardVideo();
}

// ---------------------------------------------------------------------------------------------
// Banner

void ZuADVantoro::ShowBanner() {
    if (!network_)
        return;
    TraceAd(platform::AdFormat::Banner, "show");
    // An existing view only needs showing again. Creating, wiring and loading happen on the first
    // call, so later calls leave bannerStatus as the load events set it.
    if (bannerView != platform::AdNetwork::kNoAd) {
        network_->Show(bannerView);
        return;
    }
    platform::AdListener l;
    l.loaded = [this] { HandleBannerLoaded(); };
    l.failedToLoad = [this](const std::string& e) { HandleBannerFailedToLoad(e); };
    // An opening banner is traced as "click"; no manager is told.
    l.opening = [this] { TraceAd(platform::AdFormat::Banner, "click"); };
    bannerView = network_->CreateBanner(bannerId, BannerPosition, std::move(l));
    network_->Load(bannerView, CreateAdRequest());
    network_->Show(bannerView);
    bannerStatus = ZuADStatus::Loading;
}

void ZuADVantoro::HideBanner() {
    if (network_ && bannerView != platform::AdNetwork::kNoAd)
        network_->Hide(bannerView);
}

void ZuADVantoro::HandleBannerLoaded() {
    TraceAd(platform::AdFormat::Banner, "load");
    // The manager is called before bannerStatus changes, so code running inside OnAdLoaded still
    // reads the earlier status. The failure handler keeps the same order.
    if (ZuADBannerManager::Instance)
        ZuADBannerManager::Instance->OnAdLoaded();
    bannerStatus = ZuADStatus::LoadSuccess;
}

void ZuADVantoro::HandleBannerFailedToLoad(const std::string& error) {
    TraceAd(platform::AdFormat::Banner, "fail");
    engine().log().Info("Banner failed to load: {}", error);
    if (ZuADBannerManager::Instance)
        ZuADBannerManager::Instance->OnAdFailedToLoad();
    bannerStatus = ZuADStatus::LoadFail;
}

// ---------------------------------------------------------------------------------------------
// Interstitial

void ZuADVantoro::CreateInterstitialAd() {
    if (!network_)
        return;
    // Destroying the old one drops its listener with it.
    if (interstitial != platform::AdNetwork::kNoAd)
        network_->Destroy(interstitial);
    platform::AdListener l;
    l.loaded = [this] { TraceAd(platform::AdFormat::Interstitial, "load"); };
    l.failedToLoad = [this](const std::string& e) { HandleInterstitialFailedToLoad(e); };
    l.closed = [this] { HandleInterstitialClosed(); };
    l.leavingApplication = [this] { OnInterstisialLeavingApp(); };
    interstitial = network_->CreateInterstitial(interstitialId, std::move(l));
    network_->Load(interstitial, CreateAdRequest());
}

bool ZuADVantoro::HasInterstitial() {
    return network_ && network_->IsLoaded(interstitial);
}

bool ZuADVantoro::ShowInterstitial() {
    // The trace line is written only once the network accepts the show, so a false result leaves
    // no "show" entry.
    if (!network_ || !network_->Show(interstitial))
        return false;
    TraceAd(platform::AdFormat::Interstitial, "show");
    return true;
}

engine::Routine ZuADVantoro::EnuFetchInterstitial(double delay) {
    co_await engine::WaitForSeconds(delay);
    FetchInterstitial();
}

void ZuADVantoro::HandleInterstitialFailedToLoad(const std::string& error) {
    TraceAd(platform::AdFormat::Interstitial, "fail");
    engine().log().Info("Interstitial failed to load: {}", error);
    // Stopping the pending retry first restarts the wait instead of adding a second one. Failures
    // at 0 s and 10 s give one fetch at 70 s, not fetches at 60 s and 70 s.
    engine().routines().Stop(this, strEnuFetchInterstitial);
    engine().routines().Start(this, strEnuFetchInterstitial, EnuFetchInterstitial(FetchRetryDelay));
}

void ZuADVantoro::HandleInterstitialClosed() {
    TraceAd(platform::AdFormat::Interstitial, "close");
    if (ZuADInterstitialManager::Instance)
        ZuADInterstitialManager::Instance->DidClose();
    // The reload comes after DidClose, so the manager handles the close while the member still
    // names the ad that was just closed.
    FetchInterstitial();
}

void ZuADVantoro::OnInterstisialLeavingApp() {
    TraceAd(platform::AdFormat::Interstitial, "click");
    if (ZuADInterstitialManager::Instance)
        ZuADInterstitialManager::Instance->DidClick();
}

// ---------------------------------------------------------------------------------------------
// Rewarded video

void ZuADVantoro::FetchRewardVideo() {
    // The unit id goes along with each load here, whereas an interstitial gets its id when it is
    // created.
    if (network_)
        network_->Load(rewardBasedVideo, CreateAdRequest(), rewardVideoId);
}

bool ZuADVantoro::HasRewardVideo() {
    return network_ && network_->IsLoaded(rewardBasedVideo);
}

bool ZuADVantoro::ShowRewardVideo(bool /*soundEnable*/) {
    // Our network's videos have no sound of their own; the flag is for networks that do.
    if (!network_ || !network_->Show(rewardBasedVideo))
        return false;
    TraceAd(platform::AdFormat::Rewarded, "show");
    return true;
}

engine::Routine ZuADVantoro::EnuFetchRewardVideo(double delay) {
    co_await engine::WaitForSeconds(delay);
    FetchRewardVideo();
}

void ZuADVantoro::HandleRewardVideoFailedToLoad(const std::string& error) {
    TraceAd(platform::AdFormat::Rewarded, "fail");
    engine().log().Info("Rewarded video failed to load: {}", error);
    engine().routines().Stop(this, strEnuFetchRewardVideo);
    engine().routines().Start(this, strEnuFetchRewardVideo, EnuFetchRewardVideo(FetchRetryDelay));
}

// Passes on the earned amount without fetching; the next load waits for the close event, which
// arrives separately.
void ZuADVantoro::HandleRewardVideoRewarded(double amount) {
    TraceAd(platform::AdFormat::Rewarded, "complete");
    if (ZuADRewardVideoManager::Instance)
        ZuADRewardVideoManager::Instance->DidComplete(amount);
}

void ZuADVantoro::HandleRewardVideoClosed() {
    TraceAd(platform::AdFormat::Rewarded, "close");
    if (ZuADRewardVideoManager::Instance)
        ZuADRewardVideoManager::Instance->DidClose();
    FetchRewardVideo();
}

void ZuADVantoro::HandleRewardVideoLeavingApp() {
    TraceAd(platform::AdFormat::Rewarded, "click");
    if (ZuADRewardVideoManager::Instance)
        ZuADRewardVideoManager::Instance->DidClick();
}

void ZuADVantoro::TraceAd(platform::AdFormat format, const char* action) {
    engine::Trace::Line line = engine().trace().Event("ad");
    line.Str("format", platform::AdFormatName(format)).Str("action", action);
    const std::string_view a(action);
    // The view makes these comparisons go by text, not by pointer. A rewarded "show", "click",
    // "close" or "complete" line names the reward type, or "None" without a manager; "load" and
    // "fail" lines leave it out.
    if (format == platform::AdFormat::Rewarded && a != "load" && a != "fail") {
        line.Str("reward", ZuAdRewardTypeName(ZuADRewardVideoManager::Instance
                                                  ? ZuADRewardVideoManager::Instance->rewardType
                                                  : ZuAdRewardType::None));
    }
}

/*
 * Runs an ad network inside the engine: ads are records found by id, and templates drawn over the
 * game's UI show them. Load leads after a delay to Answer, which fills or fails the ad; Show then
 * opens a loaded full-screen ad, and Finish closes it and tells its listener. open_ holds the one
 * full-screen ad that may be open at a time. Banners take no part in that and are visible while
 * both wanted and loaded. The delays run on real time, not on game time.
 */
#include "platform/ads/AdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextLabel.h"
#include "platform/localization/Localization.h"
#include "platform/settings/Settings.h"

namespace platform {

namespace {
// One name serves both full-screen formats, since only one such ad can be open.
constexpr const char* kOpenRoutine = "AdOpen";
constexpr const char* kOpenedCall = "AdOpened";

// Calls a listener's event from a copy, so the event may replace or destroy the ad.
template <typename F, typename... Args>
void Raise(const F& fn, Args&&... args) {
    if (!fn)
        return;
    F copy = fn;
    copy(std::forward<Args>(args)...);
}
}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "reward";
    }
    return "banner";
}

AdNetworkSettings AdNetworkSettings::From(const Settings* s) {
    AdNetworkSettings a;
    if (!s)
        return a;
    // The struct's own values serve as fallbacks. Negative times become 0 and the fill rate is
    // held to 0..1, while the reward amount is taken as it is.
    a.loadDelaySeconds = std::max(0.0, s->GetFloat("ads.loadDelaySeconds", a.loadDelaySeconds));
    a.fillRate = std::clamp(s->GetFloat("ads.fillRate", a.fillRate), 0.0, 1.0);
    a.interstitialCloseDelaySeconds = std::max(
        0.0, s->GetFloat("ads.interstitialCloseDelaySeconds", a.interstitialCloseDelaySeconds));
    a.rewardedSeconds = std::max(0.0, s->GetFloat("ads.rewardedSeconds", a.rewardedSeconds));
    a.rewardAmount = s->GetFloat("ads.rewardAmount", a.rewardAmount);
    return a;
}

AdNetwork::AdNetwork(engine::Engine& engine, AdNetworkSettings settings, uint64_t seed,
                     const Localization* texts)
    : engine_(engine), settings_(settings), random_(seed), texts_(texts) {}

AdNetwork::~AdNetwork() {
    // The overlays went with the object tree; only our pending work is left to drop.
    engine_.routines().StopAll(this);
    engine_.routines().CancelAllInvokes(this);
}

AdNetwork::Ad* AdNetwork::Find(AdId ad) {
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second;
}

const AdNetwork::Ad* AdNetwork::Find(AdId ad) const {
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second;
}

std::string AdNetwork::LoadCallName(AdId ad) const {
    // The id gives each ad its own pending load, so ad 3 waits as "AdLoad3" and reloading it
    // leaves the others' answers alone.
    return fmt::format("AdLoad{}", ad);
}

AdNetwork::AdId AdNetwork::CreateBanner(std::string unitId, AdPosition position,
                                        AdListener listener) {
    const AdId id = nextId_++;
    Ad& a = ads_[id];
    a.format = AdFormat::Banner;
    a.unitId = std::move(unitId);
    a.position = position;
    a.listener = std::move(listener);
    return id;
}

AdNetwork::AdId AdNetwork::CreateInterstitial(std::string unitId, AdListener listener) {
    const AdId id = nextId_++;
    Ad& a = ads_[id];
    a.format = AdFormat::Interstitial;
    a.unitId = std::move(unitId);
    a.listener = std::move(listener);
    return id;
}

// Made on first use and shared from then on; Destroy refuses it, so its id stays valid.
AdNetwork::AdId AdNetwork::RewardedVideo() {
    if (rewarded_ == kNoAd) {
        rewarded_ = nextId_++;
        ads_[rewarded_].format = AdFormat::Rewarded;
    }
    return rewarded_;
}

void AdNetwork::SetListener(AdId ad, AdListener listener) {
    if (Ad* a = Find(ad))
        a->listener = std::move(listener);
}

void AdNetwork::Load(AdId ad, const AdRequest& request, const std::string& unitId) {
    Ad* a = Find(ad);
    if (!a)
        return;
    if (a->state == State::Open) {
        engine_.log().Warning("Ad network: a {} cannot load while it is open",
                              AdFormatName(a->format));
        return;
    }
    // An empty id keeps the unit the ad already has.
    if (!unitId.empty())
        a->unitId = unitId;
    a->lastRequest = request;
    a->state = State::Loading;
    ++requestCount_;
    // The ad has just left Loaded, so a banner that was showing is hidden until the new answer.
    UpdateBanner(ad);
    const std::string name = LoadCallName(ad);
    // A repeated Load replaces the pending answer: two quick calls count as two requests but get
    // one answer, timed from the second.
    engine_.routines().CancelInvoke(this, name);
    engine_.routines().Invoke(
        this, name, settings_.loadDelaySeconds, [this, ad] { Answer(ad); }, engine::TimeKind::Real);
}

void AdNetwork::Answer(AdId ad) {
    Ad* a = Find(ad);
    if (!a || a->state != State::Loading)
        return;
    // A rate of 1 fills and a rate of 0 fails, both without a random draw; at 0.25 a draw below
    // 0.25 fills. An ad without a unit id fails whatever the rate.
    bool filled = settings_.fillRate >= 1.0;
    if (!filled && settings_.fillRate > 0.0)
        filled = random_.Value() < static_cast<float>(settings_.fillRate);
    if (a->unitId.empty())
        filled = false;
    a->state = filled ? State::Loaded : State::Failed;
    UpdateBanner(ad);
    if (filled) {
        // The state is settled before the event and the record is not touched after it, because
        // the listener may destroy the ad.
        Raise(a->listener.loaded);
    } else {
        const std::string error = a->unitId.empty() ? "Invalid request: no ad unit" : "No fill";
        Raise(a->listener.failedToLoad, error);
    }
}

bool AdNetwork::IsLoaded(AdId ad) const {
    const Ad* a = Find(ad);
    return a && a->state == State::Loaded;
}

bool AdNetwork::Show(AdId ad) {
    Ad* a = Find(ad);
    if (!a)
        return false;
    // For a banner, true only means it is now wanted: if it is not loaded yet, it appears once a
    // load is filled.
    if (a->format == AdFormat::Banner) {
        a->wantShown = true;
        UpdateBanner(ad);
        return true;
    }
    if (a->state != State::Loaded) {
        engine_.log().Warning("Ad network: the {} is not loaded", AdFormatName(a->format));
        return false;
    }
    if (open_ != kNoAd) {
        engine_.log().Warning("Ad network: another full-screen ad is open");
        return false;
    }
    Open(ad);
    return true;
}

void AdNetwork::Hide(AdId ad) {
    Ad* a = Find(ad);
    if (!a || a->format != AdFormat::Banner)
        return;
    a->wantShown = false;
    UpdateBanner(ad);
}

void AdNetwork::Destroy(AdId ad) {
    if (ad == rewarded_)
        return;
    Ad* a = Find(ad);
    if (!a)
        return;
    // Only an interstitial can be open here, as the rewarded ad has already been turned away and
    // banners never open, so only that overlay is hidden. No closed event is raised.
    if (open_ == ad) {
        engine_.routines().Stop(this, kOpenRoutine);
        if (auto it = overlays_.find(kInterstitialTemplate); it != overlays_.end() && it->second)
            it->second->SetActive(false);
        open_ = kNoAd;
    }
    if (a->format == AdFormat::Banner) {
        // Must come before the erase: UpdateBanner looks the ad up by id and would leave the strip
        // on screen if it were gone.
        a->wantShown = false;
        UpdateBanner(ad);
    }
    engine_.routines().CancelInvoke(this, LoadCallName(ad));
    ads_.erase(ad);
}

void AdNetwork::Open(AdId ad) {
    // The result of Find is used untested, so the caller must pass an existing, loaded ad, as Show
    // does.
    Ad& a = *Find(ad);
    a.state = State::Open;
    open_ = ad;
    const bool rewarded = a.format == AdFormat::Rewarded;
    if (engine::GameObject* overlay =
            Overlay(rewarded ? kRewardedTemplate : kInterstitialTemplate)) {
        overlay->SetActive(true);
    }
    engine_.routines().Start(this, kOpenRoutine, rewarded ? RunRewarded() : RunInterstitial());
    // The SDK tells of the opening a moment later, as a phone's would.
    engine_.routines().Invoke(
        this, kOpenedCall, 0.0,
        [this, ad] {
            // Destroy leaves this call pending, so it checks that the ad still exists and is still
            // the open one.
            Ad* opened = Find(ad);
            if (!opened || open_ != ad)
                return;
            AdListener l = opened->listener;
            Raise(l.opening);
            if (opened->format == AdFormat::Rewarded)
                Raise(l.started);
        },
        engine::TimeKind::Real);
}

// Holds back the close button for the delay, then ends without closing the ad, which stays open
// until the button or a caller ends it.
engine::Routine AdNetwork::RunInterstitial() {
    engine::GameObject* overlay = Overlay(kInterstitialTemplate);
    engine::GameObject* close = overlay ? overlay->Find("Ad Close Btn") : nullptr;
    if (close)
        close->SetActive(false);
    co_await engine::WaitForRealSeconds(settings_.interstitialCloseDelaySeconds);
    if (close)
        close->SetActive(true);
}

engine::Routine AdNetwork::RunRewarded() {
    engine::GameObject* overlay = Overlay(kRewardedTemplate);
    double left = settings_.rewardedSeconds;
    const std::string format = Text("Ad/Reward In", "Reward in {0} s");
    while (left > 1e-9) {
        // The label rounds up, and 1e-9 is taken off first so that a rounding residue adds no
        // second: 2.0000000001 left still shows 2.
        const int shown = static_cast<int>(std::ceil(left - 1e-9));
        if (overlay) {
            std::string text = format;
            if (auto at = text.find("{0}"); at != std::string::npos)
                text.replace(at, 3, std::to_string(shown));
            SetLabel(*overlay, "Countdown", text);
        }
        // Waits just until the shown number changes: with 2.5 s left it shows 3 and waits 0.5 s,
        // then shows 2 and 1 for a full second each.
        const double step = left - static_cast<double>(shown - 1);
        co_await engine::WaitForRealSeconds(step);
        left -= step;
    }
    if (overlay)
        SetLabel(*overlay, "Countdown", Text("Ad/Reward Earned", "Reward earned"));
    // Kept as the last step, because Finish stops the routine name this code is running under.
    Finish(true);
}

// Ends the open ad as if watched to its end: a rewarded one pays, an interstitial just closes.
bool AdNetwork::CompleteOpenAd() {
    if (open_ == kNoAd)
        return false;
    Finish(true);
    return true;
}

// Ends the open ad early, so a rewarded one closes without paying.
bool AdNetwork::CloseOpenAd() {
    if (open_ == kNoAd)
        return false;
    Finish(false);
    return true;
}

bool AdNetwork::ClickOpenAd() {
    Ad* a = Find(open_);
    if (!a)
        return false;
    // A click only tells the listener; the ad stays open.
    Raise(a->listener.leavingApplication);
    return true;
}

void AdNetwork::Finish(bool completed) {
    const AdId ad = open_;
    Ad* a = Find(ad);
    if (!a)
        return;
    // Cleared before any event is raised, so a listener can show another full-screen ad from
    // within one. This ad returns to Idle and must be loaded again before its next showing.
    open_ = kNoAd;
    a->state = State::Idle;
    const bool rewarded = a->format == AdFormat::Rewarded;
    // The rewarded event may replace the listener; with the copy, closed still goes to the one
    // that was set when the ad ended.
    AdListener l = a->listener;
    engine_.routines().Stop(this, kOpenRoutine);
    // An ad ended before its opening was told must not raise opening after closed.
    engine_.routines().CancelInvoke(this, kOpenedCall);
    if (auto it = overlays_.find(rewarded ? kRewardedTemplate : kInterstitialTemplate);
        it != overlays_.end() && it->second)
        it->second->SetActive(false);
    // A video watched to the end pays before it closes, as the SDKs order them.
    if (rewarded && completed)
        Raise(l.rewarded, settings_.rewardAmount);
    Raise(l.closed);
}

std::optional<AdFormat> AdNetwork::OpenFormat() const {
    const Ad* a = Find(open_);
    if (!a)
        return std::nullopt;
    return a->format;
}

bool AdNetwork::BannerVisible(AdId ad) const {
    const Ad* a = Find(ad);
    // Testing both conditions lets Show and Load come in either order.
    return a && a->format == AdFormat::Banner && a->wantShown && a->state == State::Loaded;
}

const AdRequest* AdNetwork::LastRequest(AdId ad) const {
    const Ad* a = Find(ad);
    // The pointer leads into the ad's record, so it must not be kept past Destroy.
    return a && a->lastRequest ? &*a->lastRequest : nullptr;
}

void AdNetwork::UpdateBanner(AdId ad) {
    const Ad* a = Find(ad);
    if (!a || a->format != AdFormat::Banner)
        return;
    const bool visible = BannerVisible(ad);
    auto it = overlays_.find(kBannerTemplate);
    // Hiding never needs a new overlay, so the strip is first made when a banner becomes visible.
    if (!visible && (it == overlays_.end() || !it->second))
        return;
    if (engine::GameObject* strip = Overlay(kBannerTemplate))
        strip->SetActive(visible);
}

// Makes each template's overlay once and keeps it, hidden until a caller turns it on. A failed
// attempt is kept as nullptr and not tried again, so callers must test the result.
engine::GameObject* AdNetwork::Overlay(const char* templatePath) {
    if (auto it = overlays_.find(templatePath); it != overlays_.end())
        return it->second;
    // Our ads are drawn in front of the screen's own UI, which the event system roots.
    engine::EventSystem* events = engine::EventSystem::Current(engine_);
    engine::GameObject* overlay = nullptr;
    if (events) {
        overlay = engine_.resources().Instantiate(templatePath, &events->gameObject());
        if (overlay) {
            overlay->SetActive(false);
            WireOverlay(*overlay);
            // The same labels are tried on each template; SetLabel skips children the template
            // lacks.
            SetLabel(*overlay, "Sponsored", Text("Ad/Sponsored", "Ad"));
            SetLabel(*overlay, "Ad Close Btn/Text", Text("Ad/Close", "Close"));
            SetLabel(*overlay, "Ad Body Btn/Title",
                     Text("Ad/House Title", "Quillbop: one touch, endless pillars"));
        }
    }
    overlays_[templatePath] = overlay;
    return overlay;
}

void AdNetwork::WireOverlay(engine::GameObject& overlay) {
    if (engine::GameObject* close = overlay.Find("Ad Close Btn")) {
        if (auto* b = close->GetComponent<engine::Button>())
            b->onClick = [this] { CloseOpenAd(); };
    }
    if (engine::GameObject* body = overlay.Find("Ad Body Btn")) {
        if (auto* b = body->GetComponent<engine::Button>()) {
            b->onClick = [this] {
                // An open full-screen ad takes the tap first; banners are considered only when
                // there is none.
                if (open_ != kNoAd) {
                    ClickOpenAd();
                    return;
                }
                // The banner: a tap opens it.
                for (auto& [id, a] : ads_) {
                    if (BannerVisible(id)) {
                        Raise(a.listener.opening);
                        // The first visible banner alone gets the tap, and leaving at once matters
                        // because its listener may change ads_ while this loop walks it.
                        return;
                    }
                }
            };
        }
    }
}

void AdNetwork::SetLabel(engine::GameObject& overlay, const char* child, const std::string& text) {
    if (engine::GameObject* o = overlay.Find(child)) {
        if (auto* label = o->GetComponent<engine::TextLabel>())
            label->SetText(text);
    }
}

std::string AdNetwork::Text(const char* term, const char* fallback) const {
    // Without localization, or for a term it does not have, the caller's fallback is shown.
    if (texts_ && texts_->HasTerm(term))
        return texts_->Get(term);
    return fallback;
}

}  // namespace platform

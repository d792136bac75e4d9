// The local ad network: loads answer on the engine's real time with the configured fill, never
// inside the call; full-screen ads open, pay and close in the order the SDKs use; the
// overlays follow the player's taps and the rewarded countdown.
#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "platform/localization/Localization.h"

namespace {

using platform::AdFormat;
using platform::AdListener;
using platform::AdNetwork;
using platform::AdNetworkSettings;

// Turns each callback into a word in one list, so a test can compare both which events came and
// their order. The callbacks capture this recorder's address, so it has to outlive every network
// that holds its listener; the tests get that by keeping it in the fixture and the network in the
// test body.
struct Recorder {
    std::vector<std::string> events;
    AdListener Listener() {
        AdListener l;
        l.loaded = [this] { events.push_back("loaded"); };
        l.failedToLoad = [this](const std::string& e) { events.push_back("failed:" + e); };
        l.opening = [this] { events.push_back("opening"); };
        l.started = [this] { events.push_back("started"); };
        // The amount is dropped on purpose of comparison: only the fact and the place of the
        // reward in the order are kept.
        l.rewarded = [this](double) { events.push_back("rewarded"); };
        l.closed = [this] { events.push_back("closed"); };
        l.leavingApplication = [this] { events.push_back("click"); };
        return l;
    }
};

engine::EngineConfig WithAssets() {
    engine::EngineConfig c;
    c.assetsRoot = QB_TEST_ASSETS_DIR;
    return c;
}

class AdNetworkTest : public ::testing::Test {
  protected:
    engine::Engine engine{WithAssets()};
    Recorder rec;

    // Advances the engine in steps of 0.02 s, 50 to the second. The added 0.5 rounds to the
    // nearest step, so a product that lands just under a whole number does not lose a tick: 0.9 s
    // is 45 ticks and 1.1 s is 55.
    void RunReal(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50.0 + 0.5); ++i)
            engine.Tick(0.02);
    }
    // The screen UI root our overlays go in front of.
    void AddScreenUi() {
        // The name matters: the overlays are looked up below by paths that start with "UI/".
        engine::GameObject& ui = engine.CreateObject("UI");
        ui.AddComponent<engine::Canvas>();
        ui.AddComponent<engine::EventSystem>();
    }
    // A finger's tap at the centre of the object, through the event system.
    void Tap(const char* path) {
        engine::GameObject* o = engine.Find(path);
        // The assertion leaves only this helper, not the test that called it, so a missing object
        // shows up as a failure here and the test goes on without the tap.
        ASSERT_NE(o, nullptr) << path;
        engine::PointerEvent ev;
        ev.position = engine::RectTransform::CanvasRect(*o).center();
        ev.phase = engine::PointerPhase::Down;
        engine::EventSystem::Current(engine)->OnPointer(ev);
        // The same event is sent again as a release at the unchanged position, since a tap is a
        // press and a release on one object.
        ev.phase = engine::PointerPhase::Up;
        engine::EventSystem::Current(engine)->OnPointer(ev);
    }
};

TEST_F(AdNetworkTest, LoadAnswersAfterItsDelayWithTheConfiguredFill) {
    struct Case {
        const char* name;
        double fillRate;
        std::string unitId;
        const char* expected;
    } cases[] = {
        {"always fills", 1.0, "unit", "loaded"},
        {"never fills", 0.0, "unit", "failed:No fill"},
        {"no unit id", 1.0, "", "failed:Invalid request: no ad unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetworkSettings s;
        s.fillRate = c.fillRate;
        AdNetwork net(engine, s, 1);
        rec.events.clear();
        const auto id = net.CreateInterstitial(c.unitId, rec.Listener());
        net.Load(id, {{"game"}});
        EXPECT_TRUE(rec.events.empty()) << "answered inside Load";
        // These two runs bracket the delay: after 45 ticks (0.9 s) nothing may have come, and
        // after 10 more (1.1 s in all) the answer must be there. Changing the network's delay
        // means changing both numbers.
        RunReal(0.9);
        EXPECT_TRUE(rec.events.empty()) << "answered before the delay";
        RunReal(0.2);
        EXPECT_EQ(rec.events, std::vector<std::string>{c.expected});
        // The state has to agree with the event: a failed load must not leave the ad marked as
        // loaded.
        EXPECT_EQ(net.IsLoaded(id), std::string(c.expected) == "loaded");
    }
}

TEST_F(AdNetworkTest, PartialFillRateFillsSomeLoads) {
    AdNetworkSettings s;
    s.fillRate = 0.5;
    AdNetwork net(engine, s, 11);
    int filled = 0;
    const int loads = 200;
    AdListener l;
    // Only this callback is set, so the loads that do not fill are reported to a listener without
    // a failure callback, and the network has to cope with that.
    l.loaded = [&filled] { ++filled; };
    const auto id = net.CreateInterstitial("unit", l);
    for (int i = 0; i < loads; ++i) {
        net.Load(id, {});
        // 51 ticks give one load time to answer before the next begins on the same ad.
        RunReal(1.02);
    }
    // With a rate of 0.5 about 100 of the 200 loads should fill. The bounds, more than 50 and
    // fewer than 150, are wide enough for chance but still exclude a rate treated as all or
    // nothing.
    EXPECT_GT(filled, loads / 4);
    EXPECT_LT(filled, loads * 3 / 4);
}

TEST_F(AdNetworkTest, DestroyedAdNeverAnswers) {
    AdNetwork net(engine, {}, 1);
    const auto id = net.CreateInterstitial("unit", rec.Listener());
    net.Load(id, {});
    // Destroyed while the load is still waiting; the 2 s that follow go well past the point where
    // the answer would have come.
    net.Destroy(id);
    RunReal(2.0);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(AdNetworkTest, FullScreenAdsFinishInTheSdkOrder) {
    struct Case {
        const char* name;
        bool rewarded;
        bool complete;
        std::vector<std::string> expected;
    } cases[] = {
        {"video watched", true, true, {"opening", "started", "rewarded", "closed"}},
        {"video closed early", true, false, {"opening", "started", "closed"}},
        {"interstitial completed", false, true, {"opening", "closed"}},
        {"interstitial closed", false, false, {"opening", "closed"}},
    };
    // No screen UI is created in this test, so the ads run without overlays and CompleteOpenAd and
    // CloseOpenAd take the place of the player. Completion matters only for the rewarded video,
    // where it adds "rewarded" before "closed"; an interstitial reports the same two events either
    // way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetwork net(engine, {}, 1);
        const auto id = c.rewarded ? net.RewardedVideo() : net.CreateInterstitial("unit", {});
        // The rewarded video is obtained without a listener or a unit id, so the listener is set
        // here and the unit goes in with Load. The interstitial takes the same path, its empty
        // listener being replaced.
        net.SetListener(id, rec.Listener());
        net.Load(id, {}, "unit");
        RunReal(1.1);
        // Drops "loaded", so the list compared below starts with the showing of the ad.
        rec.events.clear();
        net.Show(id);
        RunReal(0.1);
        ASSERT_TRUE(net.OpenFormat().has_value());
        EXPECT_FALSE(net.IsLoaded(id)) << "an open ad is used up";
        EXPECT_TRUE(c.complete ? net.CompleteOpenAd() : net.CloseOpenAd());
        // No tick runs between ending the ad and this check, so the reward and the closing have to
        // be reported inside the call itself.
        EXPECT_EQ(rec.events, c.expected);
        EXPECT_FALSE(net.OpenFormat().has_value());
        EXPECT_FALSE(net.CloseOpenAd()) << "nothing left to close";
    }
}

TEST_F(AdNetworkTest, AdThatIsNotLoadedDoesNotOpen) {
    AdNetwork net(engine, {}, 1);
    const auto id = net.CreateInterstitial("unit", rec.Listener());
    // Show comes without any Load. The request is not kept or reported, unlike a banner's, which
    // waits for its load.
    net.Show(id);
    RunReal(0.1);
    EXPECT_FALSE(net.OpenFormat().has_value());
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(AdNetworkTest, RewardedOverlayCountsDownAndPaysAtTheEnd) {
    AddScreenUi();
    AdNetwork net(engine, {}, 1);
    const auto id = net.RewardedVideo();
    net.SetListener(id, rec.Listener());
    net.Load(id, {}, "unit");
    RunReal(1.1);
    net.Show(id);
    engine::GameObject* overlay = engine.Find("UI/Ad Rewarded Video");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->activeSelf());
    // 245 ticks stop just short of the default countdown and the next 10 pass it, so the reward
    // has to fall between 4.9 s and 5.1 s after Show.
    RunReal(4.9);
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "rewarded"), 0);
    RunReal(0.2);
    // Nobody taps here: the ad pays and then closes by itself when the countdown runs out.
    EXPECT_EQ(rec.events.back(), "closed");
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "rewarded"), 1);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(AdNetworkTest, InterstitialClosesByItsButtonOnceItAppears) {
    AddScreenUi();
    AdNetwork net(engine, {}, 1);
    const auto id = net.CreateInterstitial("unit", rec.Listener());
    net.Load(id, {});
    RunReal(1.1);
    net.Show(id);
    engine::GameObject* close = engine.Find("UI/Ad Interstitial/Ad Close Btn");
    ASSERT_NE(close, nullptr);
    // The button already exists but is inactive, so the player cannot close the ad at once; 3.1 s
    // later it has to be active.
    EXPECT_FALSE(close->activeSelf());
    RunReal(3.1);
    EXPECT_TRUE(close->activeSelf());
    rec.events.clear();
    // A tap on the body reports a click and leaves the ad open. It must come first, because the
    // second tap closes the overlay and its objects become inactive.
    Tap("UI/Ad Interstitial/Ad Body Btn");
    Tap("UI/Ad Interstitial/Ad Close Btn");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"click", "closed"}));
    EXPECT_FALSE(engine.Find("UI/Ad Interstitial")->activeSelf());
}

TEST_F(AdNetworkTest, BannerShowsOnceLoadedUntilHidden) {
    AddScreenUi();
    AdNetwork net(engine, {}, 1);
    const auto id = net.CreateBanner("unit", platform::AdPosition::Top, rec.Listener());
    net.Load(id, {});
    // Show is called before the load has answered. The banner stays invisible until then and
    // appears by itself, with no second Show.
    net.Show(id);
    EXPECT_FALSE(net.BannerVisible(id));
    RunReal(1.1);
    EXPECT_TRUE(net.BannerVisible(id));
    engine::GameObject* strip = engine.Find("UI/Ad Banner");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeSelf());
    net.Hide(id);
    EXPECT_FALSE(strip->activeSelf());
}

TEST_F(AdNetworkTest, OverlayTextsComeFromTheAdTableInItsLanguage) {
    std::string error;
    auto texts = platform::Localization::Load(
        std::string(QB_TEST_ASSETS_DIR) + "/localization/ads.json", engine.log(), &error);
    ASSERT_TRUE(texts) << error;
    ASSERT_TRUE(texts->SetLanguage("de"));
    AddScreenUi();
    AdNetworkSettings s;
    s.rewardedSeconds = 3.0;
    // The network gets a pointer to the table, which is declared earlier in this test and so
    // outlives it.
    AdNetwork net(engine, s, 1, &*texts);
    const auto id = net.RewardedVideo();
    net.Load(id, {}, "unit");
    RunReal(1.1);
    net.Show(id);
    auto label = [this](const char* path) {
        engine::GameObject* o = engine.Find(path);
        // A missing object gives a readable text, so the comparison fails with "<missing>" instead
        // of following a null pointer.
        return o ? o->GetComponent<engine::TextLabel>()->text() : std::string("<missing>");
    };
    // Read right after Show, the label holds the full 3 s from the settings; 50 ticks later it
    // must read 2.
    EXPECT_EQ(label("UI/Ad Rewarded Video/Countdown"), "Belohnung in 3 s");
    EXPECT_EQ(label("UI/Ad Rewarded Video/Ad Close Btn/Text"), "Schließen");
    RunReal(1.0);
    EXPECT_EQ(label("UI/Ad Rewarded Video/Countdown"), "Belohnung in 2 s");
}

}  // namespace

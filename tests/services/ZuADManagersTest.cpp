// The three ad managers over a recording adapter: when an interstitial may show, what a video
// asks for, and that a click is reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "AdFakes.h"
#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"
#include "services/ads/ZuADBannerManager.h"
#include "services/ads/ZuADInterstitialManager.h"
#include "services/ads/ZuADRewardVideoManager.h"

namespace {

// Puts the three ad managers on one object with a recording adapter and checks what they ask of
// it, what they report and what they pay. The fixture adds data and analytics objects to a bare
// engine and ticks once so that the managers can start. Tests then call the managers directly and
// play the network's part themselves through DidClick, DidComplete and DidClose. Effects put off
// to a later frame show up after another Tick. Tables of cases share one fixture, so each row
// resets the state it depends on.
class ZuADManagersTest : public ::testing::Test {
  protected:
    engine::Engine e;
    // These pointers are not owned: the objects belong to the engine and stay valid as long as the
    // fixture does.
    RecordingFrame* frame = nullptr;
    ZuADInterstitialManager* interstitials = nullptr;
    ZuADRewardVideoManager* videos = nullptr;
    ZuADBannerManager* banner = nullptr;
    ZuDataManager* data = nullptr;
    RecordingAnalytics* analytics = nullptr;

    void SetUp() override {
        engine::GameObject& ad = e.CreateObject("AD");
        frame = &ad.AddComponent<RecordingFrame>();
        interstitials = &ad.AddComponent<ZuADInterstitialManager>();
        videos = &ad.AddComponent<ZuADRewardVideoManager>();
        banner = &ad.AddComponent<ZuADBannerManager>();
        analytics = &e.CreateObject("Analytics").AddComponent<RecordingAnalytics>();
        data = &e.CreateObject("Data").AddComponent<ZuDataManager>();
        data->Create();
        e.Tick(0.02);  // the managers find their adapter when they start
    }
    // Sets the game clock without a tick, so no frame runs and no routine moves on.
    void At(double gameSeconds) { e.time().time = gameSeconds; }
};

// Time is measured from lastAdShownTime, which each row resets to 0. At 119.9 s the gap is too
// short and at 120 s it is enough. A video at 130 s moves the mark: 249.5 - 130 = 119.5 is
// refused, while 250 - 130 = 120 is allowed.
TEST_F(ZuADManagersTest, InterstitialWaitsForLaunchDelayAndFrequencyCap) {
    struct Case {
        const char* name;
        double videoAt;  // below 0: no video
        double offerAt;
        bool loaded;
        bool shown;
    } cases[] = {
        {"before 120 s after launch", -1, 119.9, true, false},
        {"at 120 s after launch", -1, 120.0, true, true},
        {"within 120 s of a video", 130.0, 249.5, true, false},
        {"120 s after a video", 130.0, 250.0, true, true},
        {"nothing loaded", -1, 300.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        interstitials->lastAdShownTime = 0.0f;
        // A row that shows an interstitial does not close it, so the flag has to be cleared by
        // hand.
        interstitials->isShown = false;
        frame->interstitialShows = 0;
        // The last row is offered at 300 s, long after the delay, so the missing ad is what stops
        // it.
        frame->interstitialReady = c.loaded;
        if (c.videoAt >= 0) {
            At(c.videoAt);
            videos->ShowAd(true, ZuAdRewardType::ShopCoin);
            videos->DidClose();
        }
        At(c.offerAt);
        interstitials->ShowIfAvailable();
        EXPECT_EQ(frame->interstitialShows, c.shown ? 1 : 0);
        EXPECT_EQ(interstitials->isShown, c.shown);
        // Checked when an ad was shown; in a refused row the mark still holds the video's time or
        // 0.
        if (c.shown) {
            EXPECT_FLOAT_EQ(interstitials->lastAdShownTime, static_cast<float>(c.offerAt));
        }
    }
}

// The first ad is shown at 200 s. 319 - 200 = 119 is too early and leaves the count at 1; 320 -
// 200 = 120 lets the second one through.
TEST_F(ZuADManagersTest, InterstitialShowsForTheCapAfterTheLastOne) {
    At(200.0);
    interstitials->ShowIfAvailable();
    interstitials->DidClose();
    At(319.0);
    interstitials->ShowIfAvailable();
    EXPECT_EQ(frame->interstitialShows, 1);
    At(320.0);
    interstitials->ShowIfAvailable();
    EXPECT_EQ(frame->interstitialShows, 2);
    EXPECT_EQ(interstitials->showCount, 2);
}

// The limit itself counts as silent: 0.1 asks for no sound. A caller that wants silence gets it
// even at full volume.
TEST_F(ZuADManagersTest, VideoAsksForSoundOnlyAboveTheLeastVolume) {
    struct Case {
        const char* name;
        float volume;
        bool soundEnable;
        bool expected;
    } cases[] = {
        {"volume 0.05", 0.05f, true, false},
        {"volume exactly 0.1", 0.1f, true, false},
        {"volume 0.5", 0.5f, true, true},
        {"caller wants silence", 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->SetSoundVolume(c.volume);
        frame->videoSound.clear();
        videos->ShowAd(c.soundEnable, ZuAdRewardType::ShopCoin);
        // Ends the video so that the next row can open one.
        videos->DidClose();
        // Stops unless exactly one show was recorded, because the next line reads that entry.
        ASSERT_EQ(frame->videoSound.size(), 1u);
        EXPECT_EQ(frame->videoSound[0], c.expected);
    }
}

TEST_F(ZuADManagersTest, ClickingAnAdTwiceReportsOneClick) {
    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<void()> click;
        const char* expected;
    } cases[] = {
        {"interstitial", [this] { interstitials->ShowAd(); }, [this] { interstitials->DidClick(); },
         "IClick Recording"},
        {"rewarded video", [this] { videos->ShowAd(true, ZuAdRewardType::Continue); },
         [this] { videos->DidClick(); }, "VClick Recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the reports of the previous row, so the count below covers this ad alone.
        analytics->calls.clear();
        c.show();
        c.click();
        c.click();
        EXPECT_EQ(std::count(analytics->calls.begin(), analytics->calls.end(), c.expected), 1);
        // Both managers are closed whichever one the row used, and the tick lets the work put off
        // to the next frame finish before the next row.
        interstitials->DidClose();
        videos->DidClose();
        e.Tick(0.02);
    }
}

// If the 46 amounts from 5 to 50 are equally likely, 3000 videos miss a given end with a
// practically negligible chance, so both ends can be expected to turn up.
TEST_F(ZuADManagersTest, ShopCoinPaysFiveToFiftyBothEndsIncluded) {
    // Both starting values lie outside the payable range, so the first payment replaces them.
    int least = 1000, most = -1;
    for (int i = 0; i < 3000; ++i) {
        const int before = data->GetCurrCoin();
        videos->ShowAd(true, ZuAdRewardType::ShopCoin);
        // No DidClose follows: completing a video is enough for the next ShowAd to go ahead.
        videos->DidComplete(1.0);
        const int paid = data->GetCurrCoin() - before;
        least = std::min(least, paid);
        most = std::max(most, paid);
    }
    EXPECT_EQ(least, ZuDataManager::MinRewardADShopCoinCount);
    EXPECT_EQ(most, ZuDataManager::MaxRewardADShopCoinCount);
    // Videos for shop coins are counted here too, whatever the field's name suggests.
    EXPECT_EQ(data->suddenRewardADWatchCount, 3000);
}

TEST_F(ZuADManagersTest, VideoWithoutAReadyAdChangesNothing) {
    frame->videoReady = false;
    videos->ShowAd(true, ZuAdRewardType::ShopCoin);
    EXPECT_FALSE(videos->isShown);
    EXPECT_TRUE(frame->videoSound.empty());
    // No video is open, so this event belongs to no show and must not be paid.
    videos->DidComplete(1.0);
    EXPECT_EQ(data->GetCurrCoin(), 0) << "a stray reward event pays nothing";
}

TEST_F(ZuADManagersTest, RewardAfterCompletionIsPaidOnce) {
    videos->ShowAd(true, ZuAdRewardType::SuddenReward_0);
    videos->DidComplete(1.0);
    // The repeated event comes before the close, when isCompleted is already set, and must not pay
    // again.
    videos->DidComplete(1.0);
    videos->DidClose();
    EXPECT_EQ(data->GetCurrCoin(), ZuDataManager::SuddenRewardADCoinCount_0);
    // Closing clears isShown but leaves isCompleted as it was.
    EXPECT_TRUE(videos->isCompleted);
    EXPECT_FALSE(videos->isShown);
}

// A failed load starts the routine that moves the bar to its place without a banner. A load that
// succeeds while the routine runs must stop it, or the bar would move although a banner is there.
TEST_F(ZuADManagersTest, BannerLoadedAfterAFailureKeepsTheBarInItsBannerPlace) {
    ASSERT_TRUE(banner->HasAd());
    banner->OnAdFailedToLoad();
    EXPECT_TRUE(e.routines().IsRunning(banner, ZuADBannerManager::strEnuMoveUINoBannerPos));
    banner->OnAdLoaded();
    EXPECT_FALSE(e.routines().IsRunning(banner, ZuADBannerManager::strEnuMoveUINoBannerPos));
    banner->OnAdFailedToLoad();
    // 60 ticks of 0.02 s make 1.2 s, enough for the 1 s routine to end by itself after the second
    // failure.
    for (int i = 0; i < 60; ++i)
        e.Tick(0.02);
    EXPECT_FALSE(e.routines().IsRunning(banner, ZuADBannerManager::strEnuMoveUINoBannerPos))
        << "the bar goes back after 1 s";
}

TEST_F(ZuADManagersTest, MusicPausesForAFullScreenAdAndResumesOneFrameAfter) {
    // The fixture has no sound manager of its own; this one is added where a test listens to the
    // music calls.
    auto& sound = e.CreateObject("Sound").AddComponent<RecordingSound>();
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> finish;
        // The whole list after the extra frame, StopBGM included, because the calls are not
        // cleared between opening and finishing.
        std::vector<std::string> afterFrame;
    } cases[] = {
        {"interstitial",
         [this] { interstitials->ShowAd(); },
         [this] { interstitials->DidClose(); },
         {"StopBGM", "PlayBGM"}},
        {"coin video watched",
         [this] { videos->ShowAd(true, ZuAdRewardType::SuddenReward_2); },
         [this] { videos->DidComplete(1.0); },
         {"StopBGM", "PlayBGM", "BuyCoin"}},
        {"video closed early",
         [this] { videos->ShowAd(true, ZuAdRewardType::ShopCoin); },
         [this] { videos->DidClose(); },
         {"StopBGM", "PlayBGM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound.calls.clear();
        c.open();
        EXPECT_EQ(sound.calls, std::vector<std::string>{"StopBGM"});
        // For the watched video this is DidComplete alone, so completion must bring the music back
        // without waiting for DidClose.
        c.finish();
        EXPECT_EQ(sound.calls, std::vector<std::string>{"StopBGM"}) << "resumed in the same frame";
        e.Tick(0.02);
        EXPECT_EQ(sound.calls, c.afterFrame);
    }
}

TEST_F(ZuADManagersTest, AShowTheNetworkRefusesIsUndoneAndTheNextOneOpens) {
    auto& sound = e.CreateObject("Sound").AddComponent<RecordingSound>();
    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<bool()> isShown;
        const char* reported;  // the analytics call of an ad that opened
    } cases[] = {
        {"interstitial", [this] { interstitials->ShowAd(); },
         [this] { return interstitials->isShown; }, "IShow Recording"},
        {"video", [this] { videos->ShowAd(true, ZuAdRewardType::ShopCoin); },
         [this] { return videos->isShown; }, "VShow Recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(500.0);
        // Differs from the clock's 500 s, so a refused show that stamped its time would be
        // noticed.
        interstitials->lastAdShownTime = 100.0f;
        interstitials->showCount = 0;
        analytics->calls.clear();
        sound.calls.clear();
        frame->opens = false;
        c.show();
        EXPECT_FALSE(c.isShown()) << "a refused ad is not open";
        EXPECT_TRUE(analytics->calls.empty()) << "a refused ad is not reported";
        EXPECT_FLOAT_EQ(interstitials->lastAdShownTime, 100.0f) << "nor holds off interstitials";
        EXPECT_EQ(interstitials->showCount, 0);
        e.Tick(0.02);
        // The music was stopped before the network refused, so it has to be started again, one
        // frame later as after a normal close.
        EXPECT_EQ(sound.calls, (std::vector<std::string>{"StopBGM", "PlayBGM"}));

        frame->opens = true;
        c.show();
        EXPECT_TRUE(c.isShown()) << "the next show goes ahead";
        // The list was not cleared after the refusal, so the single entry also confirms that the
        // refused show left no report.
        EXPECT_EQ(analytics->calls, std::vector<std::string>{c.reported});
        interstitials->DidClose();
        videos->DidClose();
        e.Tick(0.02);
    }
}

}  // namespace

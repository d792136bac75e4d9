// The adapter over the local network: the request keywords, one pending retry however many
// failures, and a new interstitial after each one closes.
#include "services/ads/ZuADVantoro.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/settings/Settings.h"
#include "services/ads/ZuADInterstitialManager.h"

namespace {

platform::Settings Units() {
    return platform::Settings::FromJson(nlohmann::json::parse(R"({
        "app": {"networkName": "TestAds"},
        "ads": {"bannerUnitId": "b", "interstitialUnitId": "i", "rewardedUnitId": "r"}})"));
}

class ZuADVantoroTest : public ::testing::Test {
  protected:
    engine::Engine e;
    platform::Settings settings = Units();

    // Both clocks advance together at time scale 1.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 4.0 + 0.5); ++i)
            e.Tick(0.25);
    }
    ZuADVantoro& Adapter(platform::AdNetwork& network) {
        return e.CreateObject("AD").AddComponent<ZuADVantoro>(&network, &settings);
    }
};

TEST_F(ZuADVantoroTest, EveryRequestCarriesTheThreeKeywords) {
    platform::AdNetwork network(e, {}, 1);
    ZuADVantoro& ad = Adapter(network);
    ad.ShowBanner();
    EXPECT_EQ(ad.adName, "TestAds");
    const std::vector<std::string> keywords{"game", "casual", "arcade"};
    for (auto id : {ad.bannerView, ad.interstitial, ad.rewardBasedVideo}) {
        const platform::AdRequest* r = network.LastRequest(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->keywords, keywords);
    }
}

TEST_F(ZuADVantoroTest, TwoFailuresTenSecondsApartGiveOneRetry) {
    platform::AdNetworkSettings never;
    never.fillRate = 0.0;
    platform::AdNetwork network(e, never, 1);
    ZuADVantoro& ad = Adapter(network);
    Run(1.5);  // the first load failed at 1 s: a retry is due at 61 s
    Run(9.5);
    ad.FetchInterstitial();  // fails at 12 s: the retry moves to 72 s
    const auto second = ad.interstitial;
    Run(60.0);  // t = 71
    EXPECT_EQ(ad.interstitial, second) << "the first failure's retry still came";
    Run(1.5);  // t = 72.5
    EXPECT_NE(ad.interstitial, second);
    const auto retried = ad.interstitial;
    Run(55.0);  // its own failure schedules the next retry at 133 s
    EXPECT_EQ(ad.interstitial, retried) << "more than one retry was pending";
}

TEST_F(ZuADVantoroTest, ClosingAnInterstitialLoadsANewOne) {
    platform::AdNetwork network(e, {}, 1);
    ZuADVantoro& ad = Adapter(network);
    auto& manager = e.Find("AD")->AddComponent<ZuADInterstitialManager>();
    Run(1.5);
    ASSERT_TRUE(ad.HasInterstitial());
    manager.ShowAd();
    Run(0.5);
    const auto shown = ad.interstitial;
    ASSERT_TRUE(network.CloseOpenAd());
    EXPECT_FALSE(manager.isShown);
    EXPECT_NE(ad.interstitial, shown);
    EXPECT_FALSE(ad.HasInterstitial());
    Run(1.25);
    EXPECT_TRUE(ad.HasInterstitial());
}

TEST_F(ZuADVantoroTest, BannerFailureIsReportedAndNotRetried) {
    platform::AdNetworkSettings never;
    never.fillRate = 0.0;
    platform::AdNetwork network(e, never, 1);
    ZuADVantoro& ad = Adapter(network);
    ad.ShowBanner();
    EXPECT_EQ(ad.bannerStatus, ZuADStatus::Loading);
    const int requests = network.requestCount();
    Run(1.5);
    EXPECT_EQ(ad.bannerStatus, ZuADStatus::LoadFail);
    const auto view = ad.bannerView;
    ad.ShowBanner();
    EXPECT_EQ(ad.bannerView, view) << "the banner view is made once";
    Run(120.0);
    // Only the interstitial and the video asked again (their retries at 61 s).
    EXPECT_EQ(network.requestCount() - requests, 2);
}

}  // namespace

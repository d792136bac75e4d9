// Every analytics report as it reaches the local sink: event names, parameters in order with
// their types, "None" for missing texts, and the reports that log nothing.
#include "services/analytics/ZuAnalyticsManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/analytics/AnalyticsSink.h"
#include "services/analytics/ZuAnalyticsSDK.h"
#include "support/GameHarness.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIScenePanel.h"

namespace {

using M = ZuAnalyticsManager;

// One report call and the line it must produce. The name only labels a failure in the trace.
struct EventCase {
    const char* name;
    // Takes the manager as an argument, so the table's lambdas capture nothing and the loop
    // decides which manager they run on.
    std::function<void(M&)> report;
    const char* event;   // nullptr: nothing is logged
    // Compared as parsed JSON: the order of the array counts, the order of keys inside an object
    // does not. The JSON library treats 140 and 140.0 as equal, so the "type" text is what tells a
    // double from an int64. Null whenever event is null.
    const char* params;  // the file's params array, as JSON
};

// Runs the manager with the real SDK class and a real sink that writes to a file, then reads the
// file back. There is no game here, only a bare engine, which is why the Scene parameter is "None"
// in these cases.
class ZuAnalyticsManagerTest : public ::testing::Test {
  protected:
    std::filesystem::path dir = GameHarness::FreshDir("analytics");
    engine::Engine e;
    // Must come after dir and e, since it is built from both; members are destroyed in reverse
    // order, so the sink also goes before the engine.
    platform::AnalyticsSink sink{e, dir / platform::AnalyticsSink::kFileName};
    M* manager = nullptr;

    // Gives the manager an SDK that writes to the fixture's sink. The manager owns the SDK, while
    // the SDK only points to the sink.
    void SetUp() override {
        manager = &e.CreateObject("Game Manager").AddComponent<M>();
        manager->analytics = std::make_unique<ZuAnalyticsSDK>(&sink, e.log());
    }
    // Parses the whole file again on each call, one JSON object per line. A file that can't be
    // opened gives an empty list, and a broken line throws and fails the test. It sees a report
    // only if the sink has written it out by the time the call returns.
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(sink.file());
        std::string line;
        while (std::getline(in, line))
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

// All cases share one manager and one file, so the file keeps growing and each case is judged by
// the line it adds.
TEST_F(ZuAnalyticsManagerTest, EachReportLogsItsEventAndParameters) {
    const EventCase cases[] = {
        {"coins earned",
         [](M& m) {
             // The balance after the change comes before the change itself: 140 is logged as
             // ResultAmount and 40 as AddAmount. The enum value is logged by its name.
             m.AddVirtualCurrency("Coin", 140, 40, ZuAnalyticsAddVirtualCurrencyType::VideoADReward,
                                  "SuddenReward_0");
         },
         "EarnVirtualCurrency",
         R"([{"name":"ResultAmount","type":"double","value":140},
             {"name":"Currency","type":"text","value":"Coin"},
             {"name":"AddAmount","type":"double","value":40},
             {"name":"AddType","type":"text","value":"VideoADReward"},
             {"name":"Product","type":"text","value":"SuddenReward_0"}])"},
        {"daily reward without product",
         [](M& m) {
             // An empty product does not drop the parameter, so the event still has its five
             // entries.
             m.AddVirtualCurrency("Coin", 50, 50, ZuAnalyticsAddVirtualCurrencyType::DailyReward,
                                  "");
         },
         "EarnVirtualCurrency",
         R"([{"name":"ResultAmount","type":"double","value":50},
             {"name":"Currency","type":"text","value":"Coin"},
             {"name":"AddAmount","type":"double","value":50},
             {"name":"AddType","type":"text","value":"DailyReward"},
             {"name":"Product","type":"text","value":"None"}])"},
        {"coins spent, no currency",
         [](M& m) {
             // Here the currency is the empty text. A resulting balance of 0 is a real value and
             // is logged as such, not treated as missing.
             m.SubtractVirtualCurrency(
                 "", 0, 200, ZuAnalyticsSubtractVirtualCurrencyType::BuyCharacter, "FlagItaly");
         },
         "SpendVirtualCurrency",
         R"([{"name":"ResultAmount","type":"double","value":0},
             {"name":"Currency","type":"text","value":"None"},
             {"name":"SubtractAmount","type":"double","value":200},
             {"name":"SubtractType","type":"text","value":"BuyCharacter"},
             {"name":"Product","type":"text","value":"FlagItaly"}])"},
        {"progress complete",
         [](M& m) {
             // The numbers 3, 7 and 100 become best-score level, play-count level and percent, in
             // that order. The status has no parameter of its own; it decides whether the event is
             // logged.
             m.Progress(ZuAnalyticsProgressStatus::Complete, ZuChallengeType::CoinPlayTotal, 3, 7,
                        100);
         },
         "Progress",
         R"([{"name":"ChallengeType","type":"text","value":"CoinPlayTotal"},
             {"name":"UserLevel-BestScore","type":"int64","value":3},
             {"name":"UserLevel-PlayCount","type":"int64","value":7},
             {"name":"Percent","type":"int64","value":100}])"},
        {"progress start",
         [](M& m) { m.Progress(ZuAnalyticsProgressStatus::Start, ZuChallengeType::None, 1, 2, 0); },
         "Progress",
         R"([{"name":"ChallengeType","type":"text","value":"None"},
             {"name":"UserLevel-BestScore","type":"int64","value":1},
             {"name":"UserLevel-PlayCount","type":"int64","value":2},
             {"name":"Percent","type":"int64","value":0}])"},
        {"progress ongoing",
         [](M& m) {
             // Start and Complete are logged, while Ongoing here and Fail below leave no line even
             // though their arguments are valid.
             m.Progress(ZuAnalyticsProgressStatus::Ongoing, ZuChallengeType::None, 1, 1, 50);
         },
         nullptr, nullptr},
        {"progress fail",
         [](M& m) { m.Progress(ZuAnalyticsProgressStatus::Fail, ZuChallengeType::None, 1, 1, 50); },
         nullptr, nullptr},
        {"play score", [](M& m) { m.PlayScore(int64_t{5000000000}, 2); }, "PlayScore",
         R"([{"name":"Score","type":"int64","value":5000000000},
             {"name":"Continue","type":"int64","value":2}])"},
        {"video shown", [](M& m) { m.ADRewardVideoShow("Net", ZuAdRewardType::ShopCoin); }, "Ad",
         R"([{"name":"AdType","type":"text","value":"RewardVideo"},
             {"name":"EventType","type":"text","value":"Show"},
             {"name":"RewardType","type":"text","value":"ShopCoin"},
             {"name":"Scene","type":"text","value":"None"}])"},
        {"video clicked without type",
         [](M& m) { m.ADRewardVideoClick("Net", ZuAdRewardType::None); }, "Ad",
         R"([{"name":"AdType","type":"text","value":"RewardVideo"},
             {"name":"EventType","type":"text","value":"Click"},
             {"name":"RewardType","type":"text","value":"None"},
             {"name":"Scene","type":"text","value":"None"}])"},
        {"interstitial shown", [](M& m) { m.ADInterstitialShow("Net"); }, "Ad",
         R"([{"name":"AdType","type":"text","value":"Interstitial"},
             {"name":"EventType","type":"text","value":"Show"},
             {"name":"Scene","type":"text","value":"None"}])"},
        {"interstitial clicked", [](M& m) { m.ADInterstitialClick("Net"); }, "Ad",
         R"([{"name":"AdType","type":"text","value":"Interstitial"},
             {"name":"EventType","type":"text","value":"Click"},
             {"name":"Scene","type":"text","value":"None"}])"},
        {"badge shown", [](M& m) { m.ADNativeBadgeShow("Net"); }, "Ad",
         R"([{"name":"AdType","type":"text","value":"Badge"},
             {"name":"EventType","type":"text","value":"Show"},
             {"name":"AdNetwork","type":"text","value":"Net"},
             {"name":"Scene","type":"text","value":"None"}])"},
        {"badge clicked", [](M& m) { m.ADNativeBadgeClick("Net"); }, "Ad",
         R"([{"name":"AdType","type":"text","value":"Badge"},
             {"name":"EventType","type":"text","value":"Click"},
             {"name":"AdNetwork","type":"text","value":"Net"},
             {"name":"Scene","type":"text","value":"None"}])"},
        {"maker's store", [](M& m) { m.ClickZUKLARStore(); }, "OpenUrl",
         R"([{"name":"Site","type":"text","value":"ZUKLAR-Store"}])"},
        {"maker's site", [](M& m) { m.ClickZUKLARSite(); }, "OpenUrl",
         R"([{"name":"Site","type":"text","value":"ZUKLAR-Site"}])"},
        {"local notification launch", [](M& m) { m.LaunchWithLocalNotification(); }, "LaunchWith",
         R"([{"name":"NotiType","type":"text","value":"Local"}])"},
        {"remote notification launch", [](M& m) { m.LaunchWithRemoteNotification(); }, "LaunchWith",
         R"([{"name":"NotiType","type":"text","value":"Remote"}])"},
        {"share", [](M& m) { m.Share("Twitter"); }, "Share",
         R"([{"name":"ShareType","type":"text","value":"Twitter"},
             {"name":"Scene","type":"text","value":"None"}])"},
        {"share without type", [](M& m) { m.Share(""); }, "Share",
         R"([{"name":"ShareType","type":"text","value":"None"},
             {"name":"Scene","type":"text","value":"None"}])"},
        {"GIF share", [](M& m) { m.ShareGIF("Facebook"); }, "Share",
         R"([{"name":"ShareType","type":"text","value":"GIF-Facebook"},
             {"name":"Scene","type":"text","value":"None"}])"},
        {"item used", [](M& m) { m.UseItem("Magnet"); }, "Item",
         R"([{"name":"Use","type":"text","value":"Magnet"}])"},
        {"item without name", [](M& m) { m.UseItem(""); }, nullptr, nullptr},
        {"character bought", [](M& m) { m.BuyCharacter("FaceCat"); }, "Buy",
         R"([{"name":"Product","type":"text","value":"FaceCat"}])"},
        {"character without name", [](M& m) { m.BuyCharacter(""); }, nullptr, nullptr},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before the report, since lines from earlier cases are still in the file.
        const size_t before = Lines().size();
        // The engine is not ticked afterwards, so the line has to be written during the call.
        c.report(*manager);
        const auto lines = Lines();
        // For silent reports an unchanged line count is the whole check.
        if (!c.event) {
            EXPECT_EQ(lines.size(), before);
            // Also keeps the null params away from the JSON parser below.
            continue;
        }
        // Exactly one new line, so a report logged twice fails too. ASSERT protects the back()
        // calls below, but it ends the whole test, leaving later cases unrun.
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back()["name"], c.event);
        EXPECT_EQ(lines.back()["params"], nlohmann::json::parse(c.params));
    }
}

// A manager without an SDK must accept reports and drop them without crashing.
TEST_F(ZuAnalyticsManagerTest, NothingIsLoggedWithoutABackEnd) {
    // Only the SDK is removed. The sink and its file stay, so a line written by some other way
    // would still show up.
    manager->analytics.reset();
    manager->PlayScore(10, 0);
    manager->ShareGIF("Native");
    EXPECT_TRUE(Lines().empty());
}

// Needs a whole game, because the static GetSceneName takes no arguments and builds its answer
// from the running game's state and the UI container's shown panels.
TEST(ZuAnalyticsSceneNameTest, StateNameThenTheTopPanel) {
    GameHarness game({});
    ASSERT_TRUE(game.RunUntil(ZuGameState::Home));
    // Leaves time for the home screen to bring up its panels; the next check needs at least one.
    game.RunSeconds(0.5);
    ZuUIContainer& ui = *ZuUIContainer::Instance;
    ASSERT_GT(ui.GetShownScenePanelCount(), 0);
    // Copied as a string, so it does not depend on the panel staying shown.
    const std::string top = ui.GetLastShownScenePanel()->gameObject().name();
    EXPECT_EQ(ZuAnalyticsManager::GetSceneName(), "Home-" + top);
    // Takes panels off from the top. The loop ends only because each removal lowers the count.
    while (ui.GetShownScenePanelCount() > 0)
        ui.RemoveShownScenePanel(ui.GetLastShownScenePanel());
    // With no panel left the name is the bare state, without a trailing hyphen.
    EXPECT_EQ(ZuAnalyticsManager::GetSceneName(), "Home");
}

}  // namespace

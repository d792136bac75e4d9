// The texts follow the chosen language: --lang picks it, labels that name a term show it, the
// game's computed labels too, and every term the game uses exists in each shipped language.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "UIGame.h"
#include "game/ZuLeaderboardUserData.h"
#include "platform/localization/Localization.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "ui/ZuUIResultLeaderboardItem.h"
#include "ui/ZuUISettingsBtn.h"
#include "ui/ZuUISettingsPanel.h"
#include "ui/ZuUIShopCoinRewardVideoBtn.h"
#include "ui/ZuUISoundBtn.h"

namespace ui_test {
namespace {

class LanguageTest : public UIGame {
  protected:
    // Left empty so that UIGame's own SetUp does not run: each case below starts its game itself,
    // with its own language.
    void SetUp() override {}
};

// Compares a title laid out in the settings panel with labels the code computes, where the number
// format has to follow the language as well: 12345 is "12,345" in English and "12.345" in German.
// The unknown code "xx" must give the same texts as no option at all.
TEST_F(LanguageTest, LangOptionShowsLaidOutAndComputedLabelsInThatLanguage) {
    const struct {
        const char* name;
        std::optional<std::string> lang;
        const char* title;
        const char* sound;
        const char* credit;
        const char* shopVideo;
        const char* topScore;
        const char* coins;
    } kCases[] = {
        {"default headless", std::nullopt, "Settings", "Sound : On", "[Hop] by Quillbop Sound Lab",
         "Random (5 ~ 50)", "Best Score : 12,345", "999,999"},
        {"--lang de", "de", "Einstellungen", "Ton: An", "[Hop] von Quillbop Sound Lab",
         "Zufällig (5 bis 50)", "Bestwert: 12.345", "999.999"},
        {"--lang unknown stays English", "xx", "Settings", "Sound : On",
         "[Hop] by Quillbop Sound Lab", "Random (5 ~ 50)", "Best Score : 12,345", "999,999"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        GameHarness::Options o;
        o.language = c.lang;
        Start(o);
        Get<ZuUISettingsBtn>().OnClick();
        game->RunSeconds(0.5);
        engine::GameObject* title = ZuUISettingsPanel::Instance->gameObject().Find("Title");
        // An ASSERT leaves the whole test, so the remaining cases are not run after a missing
        // title; the EXPECT checks let them go on.
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(Text(title->GetComponent<engine::TextLabel>()), c.title);
        EXPECT_EQ(Text(Get<ZuUISoundBtn>().text), c.sound);
        ZuUIHomePanel::Instance->SetBGMTitle("Hop");
        EXPECT_EQ(Text(ZuUIHomePanel::Instance->bgmTitleText), c.credit);
        EXPECT_EQ(Text(Get<ZuUIShopCoinRewardVideoBtn>().coinCountText), c.shopVideo);
        ZuUIResultLeaderboardItem& row = Get<ZuUIResultLeaderboardItem>();
        // The row is filled by hand, so the label can be checked without playing to the result
        // screen.
        row.SetUserData({"id", "Ann", 1, 12345});
        EXPECT_EQ(Text(row.scoreText), c.topScore);
        ZuUINaviCoinContainer& coins = Get<ZuUINaviCoinContainer>();
        coins.SetCoinCount(999999, 2);  // a small gain is written at once
        EXPECT_EQ(Text(coins.currCoinText), c.coins);
        // Ends this game before the next case starts one, since the panels are reached through
        // static Instance pointers that should belong to a single game.
        game.reset();
    }
}

// Checks the terms from three sides: those listed by hand, those found in the language files and
// those named by the layouts.
TEST(ShippedTermsTest, EveryTermOfTheGameHasEnglishAndGerman) {
    engine::Log log;
    std::string error;
    const std::string dir = std::string(QB_TEST_ASSETS_DIR) + "/localization";
    auto table = platform::Localization::LoadDirectory(dir, log, &error);
    ASSERT_TRUE(table.has_value()) << error;
    // Which languages each term has, read from the files themselves (Get would fall back).
    std::map<std::string, std::set<std::string>> languages;
    // Entries from all files are merged by term, so a term may have its German in one file and its
    // English in another. A term holding "de" and "en" texts ends up with the set {"de", "en"}.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        const auto file = nlohmann::json::parse(in);
        for (const auto& term : file["terms"].items()) {
            for (const auto& text : term.value().items())
                languages[term.key()].insert(text.key());
        }
    }
    // Terms looked up from code do not show up in the layout walk below, so a new one has to be
    // added here by hand. The strings are keys and must match the files letter for letter.
    const char* kTerms[] = {"Rate/Title",
                            "Rate/Message",
                            "Rate/Rait It Now",
                            "Rate/Remind Me Later",
                            "Rate/Dont Ask",
                            "Best Score",
                            "Daily_Reward_Noti_Title",
                            "Daily_Reward_Noti_Body",
                            "Daily Challenge ScoreDailyTotal",
                            "Daily Challenge ScoreDailyBest",
                            "Daily Challenge CoinPlayTotal",
                            "Daily Challenge ContinueDailyTotal",
                            "Daily Challenge StepDailyTotal",
                            "Daily Challenge PortalDailyTotal",
                            ZuUISoundBtn::strTermSoundOn,
                            ZuUISoundBtn::strTermSoundOff,
                            "Shop/Random Range",
                            "Date/Months",
                            "Date/Month Day",
                            "Date/Week Range",
                            ZuUIHomePanel::strMusicByTerm};
    for (const char* term : kTerms) {
        EXPECT_TRUE(table->HasTerm(term)) << term;
        // Indexing the map creates an empty set for an absent term, which then fails the
        // comparison. The match is exact, so a third language fails as well until the expected
        // sets here and in the next loop are extended.
        EXPECT_EQ(languages[term], (std::set<std::string>{"de", "en"})) << term;
    }
    // Covers the terms in the files that the list above does not name.
    for (const auto& [term, langs] : languages)
        EXPECT_EQ(langs, (std::set<std::string>{"de", "en"})) << term;

    // Every term a layout names is in the table.
    std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& node, const std::string& file) {
            // Nodes without "components" or "children" count as having empty lists, which ends the
            // recursion at the leaves.
            for (const auto& c : node.value("components", nlohmann::json::array())) {
                if (c.value("type", "") == "ZuUILocalizedText") {
                    // The file and the component are printed on failure, because the term alone
                    // would not show which layout uses it.
                    EXPECT_TRUE(table->HasTerm(c.value("term", ""))) << file << ": " << c;
                }
            }
            for (const auto& child : node.value("children", nlohmann::json::array()))
                walk(child, file);
        };
    // The iterator does not go into subdirectories, so only layouts lying directly in Prefabs/UI
    // are checked. Each one is parsed as a single tree and walked from its root.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QB_TEST_ASSETS_DIR) + "/Prefabs/UI")) {
        std::ifstream in(entry.path());
        walk(nlohmann::json::parse(in), entry.path().string());
    }
}

}  // namespace
}  // namespace ui_test

/*
 * Loads the progression text table once and walks a fixed list of terms in English and German, so
 * a missing translation fails with the name of its term. A final comparison of one title shows
 * that switching the language changes what the table returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "platform/localization/Localization.h"

namespace {

// Every text the daily rewards and challenges look up exists in every language of their table.
TEST(ProgressionTermsTest, EveryTermHasEveryLanguage) {
    engine::Log log;
    std::string error;
    auto table = platform::Localization::Load(
        std::string(QB_TEST_ASSETS_DIR) + "/localization/progression.json", log, &error);
    // Everything below dereferences the table, so a failed load has to end the test here, with the
    // loader's own message.
    ASSERT_TRUE(table) << error;
    const char* terms[] = {"Daily_Reward_Noti_Title",
                           "Daily_Reward_Noti_Body",
                           "Daily Challenge ScoreDailyTotal",
                           "Daily Challenge ScoreDailyBest",
                           "Daily Challenge CoinPlayTotal",
                           "Daily Challenge ContinueDailyTotal",
                           "Daily Challenge StepDailyTotal",
                           "Daily Challenge PortalDailyTotal",
                           "Time/Seconds",
                           "Time/Minutes Seconds",
                           "Time/Hours Minutes",
                           "Time/Days Hours",
                           "Time/Less Hours"};
    for (const std::string language : {"en", "de"}) {
        ASSERT_TRUE(table->SetLanguage(language));
        for (const char* term : terms) {
            EXPECT_TRUE(table->HasTerm(term)) << term;
            const std::string text = table->Get(term);
            EXPECT_FALSE(text.empty()) << term;
            // A text equal to its own key is a placeholder, not a translation, and it would pass
            // both checks above.
            EXPECT_NE(text, term) << term << " in " << language;
        }
    }
    table->SetLanguage("en");
    const std::string en = table->Get("Daily_Reward_Noti_Title");
    table->SetLanguage("de");
    // The loop would also pass if both languages gave the same texts; one differing title rules
    // that out.
    EXPECT_NE(table->Get("Daily_Reward_Noti_Title"), en) << "German has its own text";
}

}  // namespace

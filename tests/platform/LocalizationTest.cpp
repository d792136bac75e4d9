/*
 * Checks a table of translated terms from loading to lookup. The tests build it from JSON text,
 * one file or a folder, choose a language, then read back texts, the digit separator and date
 * ranges. Loading gives an optional and fills an error string, so a test asserts the value before
 * using the table and prints the error if there is none. The log passed in at load also receives
 * the warnings of later lookups, which is how the tests tell found terms from missing ones.
 */
#include "platform/localization/Localization.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace platform {
namespace {

using engine::LogLevel;
using nlohmann::json;
using test::LogCapture;
using test::TempDir;

TEST(LocalizationTest, ShippedTableHasTheRatePromptTerms) {
    LogCapture capture;
    std::string error;
    auto table = Localization::Load(std::string(QB_TEST_ASSETS_DIR) + "/localization/terms.json",
                                    capture.log, &error);
    ASSERT_TRUE(table.has_value()) << error;
    EXPECT_EQ(table->Language(), "en");
    // Key and text differ in spelling here, so the result can only come from the table, not from
    // the fallback that returns the term itself.
    EXPECT_EQ(table->Get("Rate/Rait It Now"), "Rate It Now");
    for (const char* term :
         {"Rate/Title", "Rate/Message", "Rate/Remind Me Later", "Rate/Dont Ask"}) {
        EXPECT_TRUE(table->HasTerm(term)) << term;
        // A term without text comes back unchanged, so getting anything else shows that real text
        // was found.
        EXPECT_NE(table->Get(term), term);
    }
    EXPECT_TRUE(capture.entries.empty());
}

TEST(LocalizationTest, FallsBackToEnglishThenToTheTermOnce) {
    LogCapture capture;
    std::string error;
    auto table = Localization::FromJson(json::parse(R"({"languages":["en","de"],"terms":{
        "Hello":{"en":"Hello","de":"Hallo"},"Bye":{"en":"Bye"},"Odd":{"de":"Nur"}}})"),
                                        "t.json", capture.log, &error);
    ASSERT_TRUE(table.has_value()) << error;
    EXPECT_TRUE(table->SetLanguage("de"));

    struct {
        const char* term;
        // With German chosen, "Hello" has its own text, "Bye" has only English and falls back to
        // it, and "Missing" is in no language and returns itself.
        const char* shown;
    } kCases[] = {{"Hello", "Hallo"}, {"Bye", "Bye"}, {"Odd", "Nur"}, {"Missing", "Missing"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(table->Get(c.term), c.shown);
    }
    // This is the second lookup of the same missing term. The count stays at 1, so the warning
    // comes once per term, and the English fallback for "Bye" adds none.
    EXPECT_EQ(table->Get("Missing"), "Missing");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, {"Missing"}));

    EXPECT_TRUE(table->SetLanguage("en"));
    EXPECT_EQ(table->Get("Odd"), "Odd");  // no English text
    // An unlisted language is refused and the current one stays in force.
    EXPECT_FALSE(table->SetLanguage("fr"));
    EXPECT_EQ(table->Language(), "en");
}

TEST(LocalizationTest, BadTablesAreRejectedWithTheFileNamed) {
    struct {
        const char* name;
        const char* text;
        // A fragment the error must contain besides the file's path.
        const char* expect;
    } kCases[] = {
        {"malformed", "{\"languages\":[\"en\"],\n\"terms\":{,}}", ":2:"},
        {"no terms", R"({"languages":["en"]})", "terms"},
        {"text not a string", R"({"languages":["en"],"terms":{"A":{"en":1}}})", "'A'"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir::Write(dir.File("terms.json"), c.text);
        LogCapture capture;
        std::string error;
        EXPECT_FALSE(Localization::Load(dir.File("terms.json"), capture.log, &error).has_value());
        EXPECT_NE(error.find(dir.File("terms.json")), std::string::npos) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

TEST(LocalizationTest, FolderMergesItsFilesAndRejectsATermInTwo) {
    TempDir dir;
    TempDir::Write(dir.File("a.json"), R"({"languages":["en"],"terms":{"A":{"en":"a"}}})");
    TempDir::Write(dir.File("b.json"),
                   R"({"languages":["en","de"],"terms":{"B":{"en":"b","de":"bb"}}})");
    // This would fail to parse as JSON, so the successful load shows that the folder scan passes
    // over it.
    TempDir::Write(dir.File("notes.txt"), "not a table");
    LogCapture capture;
    std::string error;
    auto table = Localization::LoadDirectory(dir.Path(), capture.log, &error);
    ASSERT_TRUE(table.has_value()) << error;
    // The merged list is the union of both files' languages, with "en" listed once.
    EXPECT_EQ(table->Languages(), (std::vector<std::string>{"en", "de"}));
    EXPECT_TRUE(table->SetLanguage("de"));
    // a.json has no German, so "A" falls back to English even though b.json brought "de" into the
    // table.
    EXPECT_EQ(table->Get("A"), "a");
    EXPECT_EQ(table->Get("B"), "bb");

    // "A" is now defined in two files. The load fails rather than letting one win, and the error
    // names the term and both files.
    TempDir::Write(dir.File("c.json"), R"({"languages":["en"],"terms":{"A":{"en":"again"}}})");
    EXPECT_FALSE(Localization::LoadDirectory(dir.Path(), capture.log, &error));
    EXPECT_NE(error.find("'A'"), std::string::npos) << error;
    EXPECT_NE(error.find(dir.File("a.json")), std::string::npos) << error;
    EXPECT_NE(error.find(dir.File("c.json")), std::string::npos) << error;

    TempDir empty;
    EXPECT_FALSE(Localization::LoadDirectory(empty.Path(), capture.log, &error));
    // A folder without tables is an error, not an empty table. The string still held the previous
    // failure, but that named another folder, so it cannot satisfy this check.
    EXPECT_NE(error.find(empty.Path()), std::string::npos) << error;
}

TEST(LocalizationTest, LanguageOfALocaleName) {
    const struct {
        const char* locale;
        // The language is the lower-cased part before the first '_', '-', '.' or '@', so
        // "DE_AT@euro" gives "de". "C" and "POSIX" name no language and give an empty string, even
        // with an encoding attached.
        const char* language;
    } kCases[] = {
        {"de_DE.UTF-8", "de"}, {"en_US", "en"}, {"de", "de"},    {"DE_AT@euro", "de"}, {"C", ""},
        {"POSIX", ""},         {"", ""},        {"C.UTF-8", ""}, {"pt-BR", "pt"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Localization::LanguageFromLocale(c.locale), c.language);
    }
}

TEST(LocalizationTest, DigitGroupsFollowTheLanguage) {
    LogCapture capture;
    std::string error;
    auto table = Localization::LoadDirectory(std::string(QB_TEST_ASSETS_DIR) + "/localization",
                                             capture.log, &error);
    ASSERT_TRUE(table.has_value()) << error;
    const struct {
        const char* language;
        char separator;
    } kCases[] = {{"en", ','}, {"de", '.'}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(table->SetLanguage(c.language));
        EXPECT_EQ(table->GroupSeparator(), c.separator);
    }
    // A table without the term keeps the comma.
    auto bare = Localization::FromJson(
        nlohmann::json::parse(R"({"languages":["en","de"],"terms":{"A":{"en":"a","de":"b"}}})"),
        "bare", capture.log, &error);
    ASSERT_TRUE(bare.has_value()) << error;
    ASSERT_TRUE(bare->SetLanguage("de"));
    // German is selected here too, so the '.' above comes from the table's text and not from the
    // language code.
    EXPECT_EQ(bare->GroupSeparator(), ',');
}

TEST(LocalizationTest, DatesFollowTheLanguagesPattern) {
    LogCapture capture;
    std::string error;
    auto table = Localization::LoadDirectory(std::string(QB_TEST_ASSETS_DIR) + "/localization",
                                             capture.log, &error);
    ASSERT_TRUE(table.has_value()) << error;
    // The arguments are start month, start day, end month, end day.
    EXPECT_EQ(table->FormatWeekRange(3, 1, 3, 8), "March 1 ~ March 8");
    ASSERT_TRUE(table->SetLanguage("de"));
    // The range crosses the new year, so the end month is lower than the start month. The German
    // pattern also puts the day first and changes the joining word.
    EXPECT_EQ(table->FormatWeekRange(12, 28, 1, 4), "28. Dezember bis 4. Januar");
    EXPECT_TRUE(capture.entries.empty());
}

}  // namespace
}  // namespace platform

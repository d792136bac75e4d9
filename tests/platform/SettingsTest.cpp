/*
 * Checks how settings are loaded from a defaults file with an optional user file merged over it,
 * and how they are then read by dotted keys such as "ads.fillRate". Loading hands back an
 * optional: on failure it is empty and the error string names the file at fault. The merged result
 * is read through getters that return nothing on a missing key or a wrong type, while the Require
 * variants also log an error. Several tests load the shipped defaults, so they depend on that
 * file's content; the others write small files into a temporary directory or parse a literal.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <cctype>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace platform {
namespace {

using engine::LogLevel;
using nlohmann::json;
using test::LogCapture;
using test::TempDir;

// The real shipped file, not a sample, so removing or retyping one of the keys listed below fails
// a test.
const std::string kDefaults = std::string(QB_TEST_ASSETS_DIR) + "/settings.json";

bool Alphanumeric(const std::string& s, size_t length) {
    if (s.size() != length) {
        return false;
    }
    // The unsigned type matters: passing isalnum a negative char, as bytes above 127 can be, is
    // undefined behaviour.
    for (unsigned char c : s) {
        if (!std::isalnum(c)) {
            return false;
        }
    }
    return true;
}

// The user path does not exist on purpose: a missing user file is no error and leaves the defaults
// as they are.
TEST(SettingsTest, ShippedDefaultsHaveEveryKeyWithItsType) {
    std::string error;
    auto settings = Settings::Load(kDefaults, "/nonexistent/user-settings.json", &error);
    ASSERT_TRUE(settings.has_value()) << error;

    // Presence and type are checked together, because GetString gives nothing for a number, just
    // as for a missing key.
    for (const char* key :
         {"app.name", "app.storeIdApple", "app.bundleId", "app.siteLink", "app.dynamicLink",
          "app.socialPageApp", "app.socialPageWeb", "app.storePage", "app.makerSite",
          "app.musicLicencePage", "app.musicianSite", "app.musicianName", "app.networkName",
          "gif.hostKey", "obscured.stringKey", "protectedStore.secret", "ads.bannerUnitId",
          "ads.interstitialUnitId", "ads.rewardedUnitId"}) {
        EXPECT_TRUE(settings->GetString(key).has_value()) << key;
    }
    for (const char* key :
         {"obscured.intKey", "obscured.floatKey", "obscured.longKey", "device.systemMemoryMB",
          "device.processorCount", "device.graphicsMemoryMB", "device.screenWidth",
          "device.screenHeight", "device.dpi", "ratePrompt.hoursUntilFirstPrompt",
          "ratePrompt.hoursBetweenPrompts", "ratePrompt.launchesBetweenPrompts"}) {
        EXPECT_TRUE(settings->GetInt(key).has_value()) << key;
    }
    // An empty optional compares unequal to a value, so a missing key fails the check here without
    // being dereferenced.
    EXPECT_EQ(settings->GetFloat("ads.loadDelaySeconds"), 1.0);
    EXPECT_EQ(settings->GetFloat("ads.fillRate"), 1.0);
    EXPECT_EQ(settings->GetString("app.name"), "Quillbop");
    EXPECT_EQ(settings->GetString("app.bundleId"), "com.quillbop.game");
    // Must exceed 4294967296, so the value would not survive being cut to 32 bits on its way
    // through the getter.
    EXPECT_GT(*settings->GetInt("obscured.longKey"), int64_t{1} << 32);
    EXPECT_TRUE(Alphanumeric(*settings->GetString("gif.hostKey"), 18));
    EXPECT_TRUE(Alphanumeric(*settings->GetString("obscured.stringKey"), 13));
    EXPECT_EQ(settings->GetInt("ratePrompt.hoursUntilFirstPrompt"), 120);
}

// Groups merge key by key instead of replacing each other: the user's "ads" changes fillRate from
// 1.0 to 0.25 and leaves bannerUnitId alone. A null removes the key with all below it, so
// gif.hostKey is gone, and groups known only to the user file are added.
TEST(SettingsTest, UserFileIsMergedOverDefaults) {
    TempDir dir;
    TempDir::Write(dir.File("defaults.json"),
                   R"({"ads":{"fillRate":1.0,"bannerUnitId":"b"},"gif":{"hostKey":"k"},"x":1})");
    TempDir::Write(dir.File("user.json"), R"({"ads":{"fillRate":0.25},"gif":null,"y":{"z":true}})");
    std::string error;
    auto settings = Settings::Load(dir.File("defaults.json"), dir.File("user.json"), &error);
    ASSERT_TRUE(settings.has_value()) << error;

    EXPECT_EQ(settings->GetFloat("ads.fillRate"), 0.25);
    EXPECT_EQ(settings->GetString("ads.bannerUnitId"), "b");
    EXPECT_FALSE(settings->GetString("gif.hostKey").has_value());
    EXPECT_EQ(settings->GetBool("y.z"), true);
    EXPECT_EQ(settings->GetInt("x"), 1);
}

TEST(SettingsTest, MalformedFileErrorNamesFileLineAndColumn) {
    struct {
        const char* name;
        const char* text;
        bool inUserFile;
        const char* where;
    } kCases[] = {
        {"missing comma", "{\n  \"a\": 1\n  \"b\": 2\n}", false, ":3:5:"},
        {"trailing comma", "{\"a\": {\n\"b\": 1,\n}}", false, ":3:1:"},
        {"bad literal in user file", "{\n\n  \"a\": tru\n}", true, ":3:"},
        {"unterminated", "{\"a\": [1,\n2", true, ":2:"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string defaults = dir.File("defaults.json");
        const std::string user = dir.File("user.json");
        // When the user file is the bad one, the defaults must parse, so they become an empty
        // object and the error can only come from the user file.
        TempDir::Write(defaults, c.inUserFile ? "{}" : c.text);
        if (c.inUserFile) {
            TempDir::Write(user, c.text);
        }
        std::string error;
        EXPECT_FALSE(Settings::Load(defaults, user, &error).has_value());
        // The message must blame the file that holds the mistake, not merely give a position.
        const std::string& bad = c.inUserFile ? user : defaults;
        EXPECT_NE(error.find(bad + c.where), std::string::npos) << error;
    }
}

// The protected store's secret is the game's: no user file can change or remove it, whatever
// it puts there.
TEST(SettingsTest, TheUserFileCannotChangeTheProtectionSecret) {
    std::string error;
    const auto shipped = Settings::Load(kDefaults, "", &error);
    ASSERT_TRUE(shipped) << error;
    const std::string secret = shipped->GetString("protectedStore.secret", "");
    // Without this check the test could pass on nothing: a missing secret would read as the empty
    // fallback both here and after each merge.
    ASSERT_FALSE(secret.empty());
    const struct {
        const char* name;
        const char* text;
    } kCases[] = {
        {"null secret", R"({"protectedStore":{"secret":null}})"},
        {"number secret", R"({"protectedStore":{"secret":5}})"},
        {"other secret", R"({"protectedStore":{"secret":"mine"}})"},
        {"group removed", R"({"protectedStore":null})"},
        {"group replaced", R"({"protectedStore":[1]})"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir::Write(dir.File("user.json"), std::string(c.text));
        const auto s = Settings::Load(kDefaults, dir.File("user.json"), &error);
        // An attempt to change the secret does not fail the load; the change is dropped and
        // reported as a notice.
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->GetString("protectedStore.secret", ""), secret);
        // One notice per load, naming the group, so the user learns why the entry had no effect.
        ASSERT_EQ(s->Notices().size(), 1u);
        EXPECT_NE(s->Notices()[0].find("protectedStore"), std::string::npos);
    }
}

// A user file nested beyond the readers' bound is refused with the reason, before any merge.
TEST(SettingsTest, TooDeepUserFileIsRefusedNamingIt) {
    // Both texts are balanced, valid JSON, so depth is the only ground for refusal. Code that
    // recursed once per level could run out of stack on them.
    const struct {
        const char* name;
        std::string text;
    } kCases[] = {
        {"100000 objects",
         [] {
             std::string t;
             for (int i = 0; i < 100000; ++i)
                 t += "{\"a\":";
             return t + "1" + std::string(100000, '}');
         }()},
        {"200000 arrays", "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir::Write(dir.File("user.json"), c.text);
        // Declared inside the loop, so a message left from the previous case cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(Settings::Load(kDefaults, dir.File("user.json"), &error).has_value());
        EXPECT_NE(error.find(dir.File("user.json")), std::string::npos) << error;
        EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    }
}

// Unlike the user file, the defaults are required.
TEST(SettingsTest, MissingDefaultsFileIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(Settings::Load("/nonexistent/defaults.json", "", &error).has_value());
    EXPECT_NE(error.find("/nonexistent/defaults.json"), std::string::npos) << error;
}

// A string "5" is not an int, 5 is not a string and 0.5 is not cut to 0. The one widening allowed
// is from a whole number to a float.
TEST(SettingsTest, GettersNeverConvertAndRequireNamesTheKey) {
    Settings settings =
        Settings::FromJson(json::parse(R"({"a":{"s":"5","i":5,"f":0.5,"b":false}})"), "test");
    EXPECT_FALSE(settings.GetInt("a.s").has_value());
    EXPECT_FALSE(settings.GetString("a.i").has_value());
    EXPECT_FALSE(settings.GetInt("a.f").has_value());
    EXPECT_EQ(settings.GetFloat("a.i"), 5.0);  // any number is a float
    EXPECT_FALSE(settings.GetBool("a.i").has_value());
    // A path that goes on below a plain number finds nothing, the same as a missing key.
    EXPECT_FALSE(settings.GetInt("a.i.deeper").has_value());
    EXPECT_EQ(settings.GetInt("a.missing", 9), 9);
    // The fallback stands in only for an absent value: a stored false must win over the fallback
    // true.
    EXPECT_EQ(settings.GetBool("a.b", true), false);

    LogCapture capture;
    EXPECT_EQ(settings.RequireInt("a.i", capture.log), 5);
    // A successful Require logs nothing, so any entry captured after this comes from the failing
    // call below.
    EXPECT_TRUE(capture.entries.empty());
    EXPECT_FALSE(settings.RequireString("gif.hostKey", capture.log).has_value());
    EXPECT_TRUE(capture.Has(LogLevel::Error, {"gif.hostKey"}));
}

}  // namespace
}  // namespace platform

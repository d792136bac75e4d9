/*
 * Exercises a key-value store of ints, floats and strings that writes its JSON file on each
 * change, with no separate save step. Tests change one instance, then open another on the same
 * directory or parse the file itself to see what reached the disk. They also cover defaults for
 * absent or mistyped keys, recovery from an invalid file, and the listener that hears sets and
 * deletes.
 */
#include "platform/store/PlainStore.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace platform {
namespace {

using engine::LogLevel;
using nlohmann::json;
using test::LogCapture;
using test::TempDir;

class PlainStoreTest : public ::testing::Test {
  protected:
    PlainStore Open() { return PlainStore::Open(dir_.Path(), capture_.log); }
    std::string Path() const { return dir_.File(PlainStore::kFileName); }

    TempDir dir_;
    LogCapture capture_;
};

TEST_F(PlainStoreTest, EverySetIsOnDiskAtOnce) {
    PlainStore store = Open();
    store.SetInt("launches", 3);
    store.SetFloat("volume", 0.75f);
    store.SetString("id", "abc-123");

    // A second instance sees everything without any explicit save: nothing lost to a crash.
    PlainStore again = Open();
    EXPECT_EQ(again.GetInt("launches"), 3);
    EXPECT_EQ(again.GetFloat("volume"), 0.75f);
    EXPECT_EQ(again.GetString("id"), "abc-123");
    const json doc = json::parse(TempDir::Read(Path()));
    EXPECT_EQ(doc["format"], "quillbop-prefs");
    EXPECT_EQ(doc["values"]["launches"], (json{{"type", "int"}, {"value", 3}}));
}

TEST_F(PlainStoreTest, AbsentAndMistypedKeysGiveDefaults) {
    PlainStore store = Open();
    EXPECT_FALSE(store.HasKey("n"));
    EXPECT_EQ(store.GetInt("n", 9), 9);
    EXPECT_EQ(store.GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("n", "d"), "d");
    EXPECT_TRUE(capture_.entries.empty());

    // The text "7" is not converted to a number: both numeric reads below return their defaults,
    // and each logs its own warning, hence the count of 2.
    store.SetString("n", "7");
    EXPECT_EQ(store.GetInt("n", 9), 9);
    EXPECT_EQ(store.GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(capture_.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(capture_.Has(LogLevel::Warning, {"'n'", "string"}));
}

TEST_F(PlainStoreTest, TypesItDoesNotHoldMakeTheFileInvalid) {
    PlainStore store = Open();
    store.SetInt("a", 1);
    // The second set matters: it leaves a = 1 as the last good copy, and that is what comes back
    // once the file holding 2 is declared a "long".
    store.SetInt("a", 2);
    TempDir::Write(Path(), R"({"format":"quillbop-prefs","version":1,)"
                           R"("values":{"a":{"type":"long","value":2}}})");
    EXPECT_EQ(Open().GetInt("a"), 1);
    EXPECT_TRUE(capture_.Has(LogLevel::Warning, {"recovered", Path()}));
}

TEST_F(PlainStoreTest, DeletesPersistAndAreHeard) {
    PlainStore store = Open();
    std::vector<std::string> heard;
    store.SetWriteListener([&](std::string_view key, const json& value) {
        heard.push_back(std::string(key) + (value.is_null() ? "=deleted" : "=set"));
    });
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    EXPECT_FALSE(Open().HasKey("a"));
    // Only b is left by now, so the listener hears one deletion here and a is not reported a
    // second time.
    store.DeleteAll();
    EXPECT_FALSE(Open().HasKey("b"));
    EXPECT_EQ(heard, (std::vector<std::string>{"a=set", "b=set", "a=deleted", "b=deleted"}));
}

}  // namespace
}  // namespace platform

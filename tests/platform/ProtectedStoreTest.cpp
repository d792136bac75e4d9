/*
 * Exercises a store whose entries are encrypted and sealed one by one, and which reaches the disk
 * only through Save. Most tests save with one instance, change the file or the secret, then open a
 * second instance, since entries are checked on opening. An entry that fails its check is taken
 * from the backup file if a trusted copy is there, and is otherwise absent; the detector counts
 * each such entry. A file that does not parse at all is recovered as a whole and does not count as
 * tampering.
 */
#include "platform/store/ProtectedStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/anticheat/TamperDetector.h"
#include "platform/store/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace platform {
namespace {

using engine::LogLevel;
using nlohmann::json;
using test::LogCapture;
using test::TempDir;

constexpr const char* kSecret = "test secret, not the game's";

class ProtectedStoreTest : public ::testing::Test {
  protected:
    ProtectedStoreTest() { detector_.Start(); }
    // Each call reads the directory afresh, so a second store shows what is on disk, not what the
    // first one still holds in memory.
    ProtectedStore Open(const char* secret = kSecret) {
        return ProtectedStore::Open(dir_.Path(), secret, capture_.log, &detector_);
    }
    std::string Path() const { return dir_.File(ProtectedStore::kFileName); }
    json Doc() const { return json::parse(TempDir::Read(Path())); }
    void WriteDoc(const json& doc) const { TempDir::Write(Path(), doc.dump()); }

    TempDir dir_;
    LogCapture capture_;
    TamperDetector detector_{capture_.log};
};

TEST_F(ProtectedStoreTest, EveryTypeSurvivesSaveAndReopen) {
    {
        ProtectedStore store = Open();
        store.SetInt("int", -123456);
        store.SetLong("long", -(int64_t{1} << 50));
        store.SetFloat("float", 3.25f);
        store.SetString("string", "best: 17");
        store.SetString("empty", "");
        EXPECT_TRUE(store.Save());
    }
    ProtectedStore store = Open();
    EXPECT_EQ(store.GetInt("int"), -123456);
    EXPECT_EQ(store.GetLong("long"), -(int64_t{1} << 50));
    EXPECT_EQ(store.GetFloat("float"), 3.25f);
    EXPECT_EQ(store.GetString("string"), "best: 17");
    // An empty string is a stored value, not a missing one: the key exists, and the read below
    // returns "" although the default is "d".
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "d"), "");
    EXPECT_EQ(detector_.Count(TamperKind::ProtectedStore), 0);
    EXPECT_EQ(capture_.Count(LogLevel::Warning), 0);
}

TEST_F(ProtectedStoreTest, NothingPersistsWithoutSave) {
    ProtectedStore store = Open();
    store.SetInt("coins", 5);
    EXPECT_TRUE(store.HasUnsavedChanges());
    // Opening a second store while the first has unsaved changes proves that the value is in
    // memory only.
    EXPECT_FALSE(Open().HasKey("coins"));
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(Open().GetInt("coins"), 5);
}

TEST_F(ProtectedStoreTest, ValuesAreNotReadableOnDisk) {
    ProtectedStore store = Open();
    store.SetInt("coins", 987654321);
    store.SetLong("best", 1234567890123);
    store.SetString("name", "PlainSecretText");
    ASSERT_TRUE(store.Save());
    const std::string text = TempDir::Read(Path());
    for (const char* plain : {"987654321", "1234567890123", "PlainSecretText"}) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(text.find(plain), std::string::npos);
    }
    // The key and the type label stay readable, while the value is split into the fields n, v and
    // mac. The tests below edit these fields by name, so renaming one in the file format breaks
    // them.
    const json entry = Doc()["entries"]["coins"];
    EXPECT_EQ(entry["t"], "int");
    EXPECT_TRUE(entry.contains("n") && entry.contains("v") && entry.contains("mac"));
}

TEST_F(ProtectedStoreTest, HandEditedEntryFallsBackToLastTrustedValue) {
    std::vector<std::string> heard;
    detector_.SetListener(
        [&](TamperKind kind, std::string_view) { heard.push_back(TamperKindName(kind)); });
    {
        ProtectedStore store = Open();
        store.SetInt("coins", 100);
        store.SetInt("lives", 3);
        ASSERT_TRUE(store.Save());
        store.SetInt("coins", 200);
        ASSERT_TRUE(store.Save());  // .bak now holds coins = 100
    }
    json doc = Doc();
    std::string& v = doc["entries"]["coins"]["v"].get_ref<std::string&>();
    // Swaps the first character for a different letter, whatever it was, so the edit is a real
    // change while the document remains valid JSON. Only the seal of this entry can reveal it.
    v[0] = v[0] == 'A' ? 'B' : 'A';
    WriteDoc(doc);

    ProtectedStore store = Open();
    EXPECT_EQ(store.GetInt("coins"), 100);
    // Entries are judged one by one: lives keeps its value from the main file although coins had
    // to come from the backup.
    EXPECT_EQ(store.GetInt("lives"), 3);
    EXPECT_TRUE(capture_.Has(LogLevel::Warning, {"'coins'", "altered"}));
    // One altered entry gives one report, even though the value was restored.
    EXPECT_EQ(detector_.Count(TamperKind::ProtectedStore), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"altered protected store"}));
}

TEST_F(ProtectedStoreTest, UntrustedEntriesWithoutGoodCopyAreAbsent) {
    {
        ProtectedStore store = Open();
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetFloat("c", 1.0f);
        ASSERT_TRUE(store.Save());
    }
    const json original = Doc();
    // Each edit keeps the file valid JSON and breaks the trust in particular entries. Swapping a
    // and b moves two intact entries under each other's key, and both are lost, so the seal is
    // tied to the key as well as to the content. Relabelling c from float to int shows that the
    // type is covered too.
    struct {
        const char* name;
        void (*edit)(json& entries);
        std::vector<std::string> lost;
    } kCases[] = {
        {"swapped between keys", [](json& e) { std::swap(e["a"], e["b"]); }, {"a", "b"}},
        {"type relabelled", [](json& e) { e["c"]["t"] = "int"; }, {"c"}},
        {"tag removed", [](json& e) { e["a"].erase("mac"); }, {"a"}},
        {"nonce not base64", [](json& e) { e["b"]["n"] = "***"; }, {"b"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        json doc = original;
        c.edit(doc["entries"]);
        WriteDoc(doc);
        // Without this, a trusted copy in the backup could stand in for the damaged entry, and the
        // key would not be absent.
        std::remove(AtomicFile::BackupPath(Path()).c_str());
        // The detector lives through all the cases, so only the increase counts: 2 for the swap, 1
        // for each of the others.
        const int before = detector_.Count(TamperKind::ProtectedStore);

        ProtectedStore store = Open();
        EXPECT_EQ(detector_.Count(TamperKind::ProtectedStore) - before,
                  static_cast<int>(c.lost.size()));
        for (const char* key : {"a", "b", "c"}) {
            bool lost = std::find(c.lost.begin(), c.lost.end(), key) != c.lost.end();
            EXPECT_EQ(store.HasKey(key), !lost) << key;
            if (lost) {
                EXPECT_TRUE(capture_.Has(LogLevel::Warning,
                                         {std::string("'") + key + "'", "no trusted copy"}));
            }
        }
    }
}

TEST_F(ProtectedStoreTest, AnotherSecretTrustsNothing) {
    {
        ProtectedStore store = Open();
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
    }
    // The file is intact, but seals made with one secret do not verify with another, so the entry
    // is reported just like an edited one.
    EXPECT_FALSE(Open("another secret").HasKey("a"));
    EXPECT_EQ(detector_.Count(TamperKind::ProtectedStore), 1);
}

// A store whose seals do not match (a changed secret, an edit) is kept aside as found: saving
// what is left, twice, cannot make the coins it held unrecoverable.
TEST_F(ProtectedStoreTest, ADistrustedStoreIsKeptAsideAndNeverOverwrittenWithLess) {
    {
        ProtectedStore store = Open();
        store.SetInt("coin", 250);
        ASSERT_TRUE(store.Save());
        store.SetInt("coin", 300);
        ASSERT_TRUE(store.Save());
    }
    // These bytes hold coin = 300; the backup beside them holds 250. Both would be replaced by the
    // two saves in the loop if nothing were kept aside.
    const std::string found = TempDir::Read(Path());
    for (int launch = 0; launch < 2; ++launch) {
        ProtectedStore wrong = Open("another secret");
        // Checked on the first launch only: by the second, the file holds coin = 0 sealed with the
        // other secret, so the key exists.
        if (launch == 0) {
            EXPECT_FALSE(wrong.HasKey("coin"));
        }
        wrong.SetInt("coin", 0);
        ASSERT_TRUE(wrong.Save());
    }
    EXPECT_EQ(TempDir::Read(AtomicFile::CorruptPath(Path())), found);
    EXPECT_TRUE(capture_.Has(LogLevel::Warning, {AtomicFile::CorruptPath(Path())}));
    // Put back, the kept file gives the coins back under the right secret.
    TempDir::Write(Path(), found);
    EXPECT_EQ(Open().GetInt("coin"), 300);
}

TEST_F(ProtectedStoreTest, DamagedFileIsRecoveredWhole) {
    {
        ProtectedStore store = Open();
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
        store.SetInt("a", 2);
        ASSERT_TRUE(store.Save());
    }
    const std::string text = TempDir::Read(Path());
    // Half of the text is no longer valid JSON, so no single entry can be judged. The backup from
    // the second save takes over, which is why a reads 1 and not 2.
    TempDir::Write(Path(), text.substr(0, text.size() / 2));
    EXPECT_EQ(Open().GetInt("a"), 1);
    EXPECT_TRUE(capture_.Has(LogLevel::Warning, {"recovered", Path()}));
    EXPECT_EQ(detector_.Count(TamperKind::ProtectedStore), 0);
}

TEST_F(ProtectedStoreTest, MistypedReadGivesDefaultAndWarns) {
    ProtectedStore store = Open();
    store.SetInt("n", 4);
    store.SetString("s", "x");
    EXPECT_EQ(store.GetLong("n"), 4);  // widening is fine
    EXPECT_TRUE(capture_.entries.empty());
    // An int is not converted to a float, unlike the int read as a long above, and the mistyped
    // read is logged.
    EXPECT_EQ(store.GetFloat("n", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(capture_.Count(LogLevel::Warning), 2);
}

TEST_F(ProtectedStoreTest, ListenerHearsChangedKeysOnSave) {
    ProtectedStore store = Open();
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    std::vector<std::pair<std::string, json>> heard;
    // Set after the first save, so the initial writes of a and b are not in the list.
    store.SetWriteListener(
        [&](std::string_view key, const json& value) { heard.emplace_back(key, value); });
    store.SetInt("a", 5);
    store.DeleteKey("b");
    // Changes wait in memory, and the listener hears them only when Save runs; b's deletion then
    // arrives as a null value.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "a");
    EXPECT_EQ(heard[0].second, (json{{"type", "int"}, {"value", 5}}));
    EXPECT_EQ(heard[1].first, "b");
    EXPECT_TRUE(heard[1].second.is_null());

    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(Open().HasKey("a"));
}

}  // namespace
}  // namespace platform

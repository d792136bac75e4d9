/*
 * Exercises a typed save file kept as one readable JSON document, where each Save or DeleteKey
 * writes to disk at once and returns whether that worked. Tests write with one instance and reopen
 * the directory with another, or place hand-made bytes there first to see what opening rescues
 * from the backup, keeps aside or drops. Write failures are provoked through a hook in the atomic
 * file layer; the value then stays in memory and goes out with a later write. The last test covers
 * the date-time text format used for entries.
 */
#include "platform/store/SaveFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/store/AtomicFile.h"
#include "platform/store/IsoDateTime.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace platform {
namespace {

using engine::LogLevel;
using nlohmann::json;
using test::LogCapture;
using test::TempDir;

class SaveFileTest : public ::testing::Test {
  protected:
    // The hook is shared by all users of AtomicFile, not owned by a fixture. Clearing it here
    // keeps a test that stops early on a failed ASSERT from breaking the writes of the tests after
    // it.
    void TearDown() override { AtomicFile::SetFaultHookForTesting(nullptr); }
    SaveFile Open() {
        return SaveFile::Open(dir_.Path(), SaveFile::kDefaultFileName, capture_.log);
    }
    std::string Path() const { return dir_.File(SaveFile::kDefaultFileName); }

    TempDir dir_;
    LogCapture capture_;
};

TEST_F(SaveFileTest, EveryTypeSurvivesReopening) {
    const json record = {{"name", "Pip"}, {"score", 42}, {"tags", {"a", "b"}}};
    // Six fractional digits, so a format that kept only milliseconds would lose the final 456.
    const int64_t when = *IsoDateTime::Parse("2026-02-28T23:59:58.123456");
    {
        SaveFile save = Open();
        EXPECT_TRUE(save.Save("int", int32_t{-7}));
        EXPECT_TRUE(save.Save("intMax", std::numeric_limits<int32_t>::max()));
        EXPECT_TRUE(save.Save("long", int64_t{9'000'000'000'123}));
        EXPECT_TRUE(save.Save("float", 0.1f));
        // JSON has no number for infinity, so this value needs a form of its own in the file; the
        // reopened store must turn it back into the same float.
        EXPECT_TRUE(save.Save("inf", std::numeric_limits<float>::infinity()));
        EXPECT_TRUE(save.Save("bool", true));
        EXPECT_TRUE(save.Save("string", "h\xC3\xA9llo \"q\""));
        EXPECT_TRUE(save.SaveDateTimeMicros("when", when));
        EXPECT_TRUE(save.SaveRecord("user", "ZuLeaderboardUserData", record));
    }
    SaveFile save = Open();
    EXPECT_EQ(save.Load("int", int32_t{0}), -7);
    EXPECT_EQ(save.Load("intMax", int32_t{0}), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(save.Load("long", int64_t{0}), 9'000'000'000'123);
    // Compared exactly, not approximately: the text written for a float has to give back the same
    // bits.
    EXPECT_EQ(save.Load("float", 0.0f), 0.1f);
    EXPECT_EQ(save.Load("inf", 0.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(save.Load("bool", false), true);
    EXPECT_EQ(save.Load("string", ""), "h\xC3\xA9llo \"q\"");
    EXPECT_EQ(save.LoadDateTimeMicros("when"), when);
    EXPECT_EQ(save.LoadRecord("user", "ZuLeaderboardUserData"), record);
    EXPECT_EQ(save.Keys().size(), 9u);
    EXPECT_EQ(capture_.Count(LogLevel::Warning), 0);

    // Human-readable: one JSON document with typed entries and ISO date-times.
    const json doc = json::parse(TempDir::Read(Path()));
    EXPECT_EQ(doc["format"], "quillbop-save");
    EXPECT_EQ(doc["version"], 1);
    // The nested braces build a JSON object, as the library reads a list of string-first pairs as
    // keys and values.
    EXPECT_EQ(doc["values"]["int"], (json{{"type", "int"}, {"value", -7}}));
    EXPECT_EQ(doc["values"]["when"]["value"], "2026-02-28T23:59:58.123456");
}

TEST_F(SaveFileTest, AbsentKeysGiveDefaultsQuietly) {
    SaveFile save = Open();
    EXPECT_FALSE(save.KeyExists("x"));
    EXPECT_EQ(save.Load("x", int32_t{3}), 3);
    EXPECT_EQ(save.Load("x", int64_t{4}), 4);
    EXPECT_EQ(save.Load("x", 5.5f), 5.5f);
    EXPECT_EQ(save.Load("x", true), true);
    EXPECT_EQ(save.Load("x", "d"), "d");
    // Date-times and records take no default; an absent key gives an empty optional instead.
    EXPECT_FALSE(save.LoadDateTimeMicros("x").has_value());
    EXPECT_FALSE(save.LoadRecord("x", "T").has_value());
    EXPECT_TRUE(capture_.entries.empty());
}

TEST_F(SaveFileTest, ReadingAsAnotherTypeGivesDefaultAndWarns) {
    SaveFile save = Open();
    save.Save("i", int32_t{5});
    // 2^40 does not fit in 32 bits, so reading this key as an int has no correct result and must
    // give the default.
    save.Save("l", int64_t{1} << 40);
    save.Save("f", 2.5f);
    save.Save("s", "text");
    save.SaveDateTimeMicros("d", 0);
    save.SaveRecord("r", "Kind", json::object());

    struct {
        const char* name;
        // The reads are lambdas that capture nothing, so they convert to plain function pointers
        // and fit in a table. Each compares the result with the default it passed in.
        bool (*read)(const SaveFile&);
    } kCases[] = {
        {"int as float", [](const SaveFile& s) { return s.Load("i", -1.0f) == -1.0f; }},
        {"int as string", [](const SaveFile& s) { return s.Load("i", "z") == "z"; }},
        {"long as int", [](const SaveFile& s) { return s.Load("l", int32_t{-1}) == -1; }},
        {"float as int", [](const SaveFile& s) { return s.Load("f", int32_t{-1}) == -1; }},
        {"string as bool", [](const SaveFile& s) { return s.Load("s", false) == false; }},
        {"datetime as string", [](const SaveFile& s) { return s.Load("d", "z") == "z"; }},
        {"record under other name", [](const SaveFile& s) { return !s.LoadRecord("r", "Other"); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case logged, so that exactly one warning per mistyped read can
        // be checked.
        capture_.Clear();
        EXPECT_TRUE(c.read(save));
        EXPECT_EQ(capture_.Count(LogLevel::Warning), 1);
    }
    capture_.Clear();
    EXPECT_EQ(save.Load("i", int64_t{0}), 5);  // widening is fine
    EXPECT_TRUE(capture_.entries.empty());
}

TEST_F(SaveFileTest, WrongTypesInFileAreRecoveredFromLastGoodCopy) {
    {
        SaveFile save = Open();
        save.Save("coins", int32_t{10});
        // The second write turns the file with 10 into the backup. Each case below replaces only
        // the main file, so 10 is the value expected back, not 11.
        save.Save("coins", int32_t{11});
    }
    // Every entry here is valid JSON but breaks its declared type. 4294967296 is 2^32, which would
    // become 0 if it were cut to 32 bits instead of refused, and the bad date has a month 13.
    struct {
        const char* name;
        const char* values;
    } kCases[] = {
        {"int holding text", R"({"coins":{"type":"int","value":"many"}})"},
        {"int out of range", R"({"coins":{"type":"int","value":4294967296}})"},
        {"unknown type", R"({"coins":{"type":"decimal","value":1}})"},
        {"bad date", R"({"coins":{"type":"datetime","value":"2026-13-01T00:00:00"}})"},
        {"entry not an object", R"({"coins":11})"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        capture_.Clear();
        TempDir::Write(Path(), std::string(R"({"format":"quillbop-save","version":1,"values":)") +
                                   c.values + "}");
        SaveFile save = Open();
        // The same backup serves all five cases, so a recovery must leave the good copy intact and
        // not replace it with the damaged file.
        EXPECT_EQ(save.Load("coins", int32_t{0}), 10);
        EXPECT_TRUE(capture_.Has(LogLevel::Warning, {"recovered", Path()}));
    }
}

// Without a last good copy, one damaged entry costs only itself: its key reads as absent (its
// default), every other entry is kept, and the file as found is kept aside.
TEST_F(SaveFileTest, ADamagedEntryWithoutACopyLosesOnlyItself) {
    const struct {
        const char* name;
        const char* entry;
    } kCases[] = {
        {"float holding a bool", R"({"type":"float","value":true})"},
        {"int holding text", R"({"type":"int","value":"many"})"},
        {"unknown type", R"({"type":"decimal","value":1})"},
        {"no value", R"({"type":"int"})"},
        {"not an object", "7"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        capture_.Clear();
        // Clears the main file, the backup and the kept-aside file. A backup left by an earlier
        // case would lead to a recovery of the whole file, and an old kept-aside copy could hide
        // that none was made this time.
        for (const std::string& p :
             {Path(), AtomicFile::BackupPath(Path()), AtomicFile::CorruptPath(Path())})
            std::remove(p.c_str());
        // The damaged entry sits between two good ones, so a reader that stopped at the first
        // error would lose playCountAllTime and fail.
        const std::string bytes =
            std::string(R"({"format":"quillbop-save","version":1,"values":{)") +
            R"("FaceWink":{"type":"bool","value":true},)" + R"("soundV":)" + c.entry + "," +
            R"("playCountAllTime":{"type":"int","value":2}}})";
        TempDir::Write(Path(), bytes);
        SaveFile save = Open();
        EXPECT_TRUE(save.Load("FaceWink", false)) << "a bought skin stays bought";
        EXPECT_EQ(save.Load("playCountAllTime", int32_t{0}), 2);
        // The key is gone from the store, not merely unreadable, which is why the load after it
        // gives its default of 1.0.
        EXPECT_FALSE(save.KeyExists("soundV"));
        EXPECT_FLOAT_EQ(save.Load("soundV", 1.0f), 1.0f);
        EXPECT_EQ(TempDir::Read(AtomicFile::CorruptPath(Path())), bytes);
        EXPECT_TRUE(capture_.Has(LogLevel::Warning, {"soundV", "default"}));
        // What was kept is on disk, so the next start finds it without a warning.
        capture_.Clear();
        // The first opening rewrote the file without the damaged entry; otherwise this second one
        // would warn again.
        SaveFile again = Open();
        EXPECT_TRUE(again.Load("FaceWink", false));
        EXPECT_EQ(capture_.Count(LogLevel::Warning), 0);
    }
}

// Files beyond the readers' bounds are refused whole (and kept aside), never parsed, dumped
// or merged: a deep value would be copied into an ever larger save, or crash every start.
TEST_F(SaveFileTest, TooDeepOrTooLargeFilesAreRefusedAndKeptAside) {
    // Opens a document with a good coin entry and a record whose value is left unfinished. Each
    // case adds that value and the closing braces. The record's value already sits three levels
    // down: the document, its values and the entry.
    const std::string head = R"({"format":"quillbop-save","version":1,"values":{"coin":)"
                             R"({"type":"int","value":5},"deep":{"type":"json","typeName":"X",)"
                             R"("value":)";
    // With the three levels from the head, 62 brackets make 65 levels, just past what is accepted.
    // The last case stays shallow but is too large: its string alone has kMaxReadBytes characters,
    // and the head comes on top.
    const struct {
        const char* name;
        std::string bytes;
    } kCases[] = {
        {"object 20000 deep", head + std::string(20000, '[') + std::string(20000, ']') + "}}}"},
        {"array 200000 deep", head + std::string(200000, '[') + std::string(200000, ']') + "}}}"},
        {"65 levels", head + std::string(62, '[') + std::string(62, ']') + "}}}"},
        {"over 4 MiB", head + "\"" + std::string(AtomicFile::kMaxReadBytes, 'x') + "\"}}}"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        capture_.Clear();
        for (const std::string& p :
             {Path(), AtomicFile::BackupPath(Path()), AtomicFile::CorruptPath(Path())})
            std::remove(p.c_str());
        TempDir::Write(Path(), c.bytes);
        SaveFile save = Open();
        // The whole file is refused, so even the sound coin entry is not taken over.
        EXPECT_TRUE(save.Keys().empty());
        EXPECT_TRUE(TempDir::Exists(AtomicFile::CorruptPath(Path())));
        EXPECT_TRUE(save.Save("coin", int32_t{6}));
        // The smallest refused file is already close to this size, and the others far exceed it,
        // so carrying over the old content would show up here.
        EXPECT_LT(TempDir::Read(Path()).size(), 200u) << "the new file holds only the new value";
    }
    // Inside the bounds, a nested record is fine.
    capture_.Clear();
    // 58 brackets plus the three levels around them make 61, which is accepted without a single
    // log entry.
    TempDir::Write(Path(), head + std::string(58, '[') + std::string(58, ']') + "}}}");
    EXPECT_TRUE(Open().KeyExists("deep"));
    for (const auto& e : capture_.entries)
        ADD_FAILURE() << e.text;
}

TEST_F(SaveFileTest, CorruptFileWithoutCopyStartsEmptyAndKeepsTheBytes) {
    // Cut off in the middle of a key, as an interrupted write might leave it, so there is nothing
    // to rescue entry by entry.
    TempDir::Write(Path(), "{\"format\":\"quillbop-save\",\"vers");
    SaveFile save = Open();
    EXPECT_TRUE(save.Keys().empty());
    EXPECT_EQ(TempDir::Read(AtomicFile::CorruptPath(Path())),
              "{\"format\":\"quillbop-save\",\"vers");
    EXPECT_TRUE(save.Save("fresh", int32_t{1}));
    EXPECT_EQ(Open().Load("fresh", int32_t{0}), 1);
}

TEST_F(SaveFileTest, DeletesArePersistedAndDeleteFileRemovesEverything) {
    SaveFile save = Open();
    save.Save("a", int32_t{1});
    save.Save("b", int32_t{2});
    EXPECT_TRUE(save.DeleteKey("a"));
    EXPECT_FALSE(Open().KeyExists("a"));
    EXPECT_TRUE(Open().KeyExists("b"));

    EXPECT_TRUE(save.DeleteFile());
    EXPECT_TRUE(save.Keys().empty());
    EXPECT_FALSE(TempDir::Exists(Path()));
    // The backup has to go as well, or the next opening could bring the deleted values back from
    // it.
    EXPECT_FALSE(TempDir::Exists(AtomicFile::BackupPath(Path())));
}

TEST_F(SaveFileTest, ListenerHearsEachWriteThatLanded) {
    SaveFile save = Open();
    std::vector<std::pair<std::string, json>> heard;
    save.SetWriteListener(
        [&](std::string_view key, const json& value) { heard.emplace_back(key, value); });

    save.Save("a", int32_t{1});
    // The hook is asked at each step of a write and returns an error number to make that step
    // fail, or 0 to let it pass. Here the temporary file cannot be written, as on a full disk.
    AtomicFile::SetFaultHookForTesting(
        [](AtomicFile::Step step) { return step == AtomicFile::Step::WriteTemp ? ENOSPC : 0; });
    EXPECT_FALSE(save.Save("b", int32_t{2}));
    AtomicFile::SetFaultHookForTesting(nullptr);
    // A write puts out the whole document, so deleting a also carries the b that failed before.
    // The listener hears only the deletion.
    save.DeleteKey("a");

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "a");
    EXPECT_EQ(heard[0].second, (json{{"type", "int"}, {"value", 1}}));
    EXPECT_EQ(heard[1].first, "a");
    EXPECT_TRUE(heard[1].second.is_null());
    // The failed value stayed in memory and went out with the next write.
    EXPECT_EQ(Open().Load("b", int32_t{0}), 2);
}

TEST_F(SaveFileTest, WhatAFailedWriteOwesIsWrittenOnRequest) {
    SaveFile save = Open();
    std::vector<std::string> heard;
    save.SetWriteListener([&](std::string_view key, const json&) { heard.emplace_back(key); });
    EXPECT_TRUE(save.WriteUnwritten()) << "nothing owed";
    // Fails at the last step, when the finished temporary file should replace the real one, as on
    // a read-only file system.
    AtomicFile::SetFaultHookForTesting(
        [](AtomicFile::Step step) { return step == AtomicFile::Step::Replace ? EROFS : 0; });
    EXPECT_FALSE(save.Save("skin", true));
    EXPECT_FALSE(save.WriteUnwritten());
    AtomicFile::SetFaultHookForTesting(nullptr);
    // A separate instance sees no skin, so the failed replacement left nothing behind under the
    // real name.
    EXPECT_FALSE(Open().KeyExists("skin"));

    EXPECT_TRUE(save.WriteUnwritten());
    EXPECT_TRUE(Open().Load("skin", false));
    // Two failed attempts were not announced; the listener hears the key once, when the value
    // reaches the disk.
    EXPECT_EQ(heard, std::vector<std::string>{"skin"});
    EXPECT_TRUE(save.WriteUnwritten());
    EXPECT_EQ(heard.size(), 1u) << "written once, told once";
}

TEST(IsoDateTimeTest, FormatAndParseAreInverse) {
    // Micros count from the start of 1970. The value -1 checks rounding below zero: it belongs to
    // the last microsecond of 1969, while a division that rounds towards zero would land in 1970.
    struct {
        const char* text;
        int64_t micros;
    } kCases[] = {
        {"1970-01-01T00:00:00.000000", 0},
        {"1969-12-31T23:59:59.999999", -1},
        {"2000-02-29T12:00:00.000001", 951825600000001},
        {"2026-01-01T12:00:00.000000", 1767268800000000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsoDateTime::Format(c.micros), c.text);
        EXPECT_EQ(IsoDateTime::Parse(c.text), c.micros);
    }
    EXPECT_EQ(IsoDateTime::Parse("2026-01-01T12:00:00"), 1767268800000000);
    // The fraction is a decimal part, not a count of microseconds: ".5" means 500000. Reading
    // accepts fewer than six digits, while Format writes all six.
    EXPECT_EQ(IsoDateTime::Parse("2026-01-01T12:00:00.5"), 1767268800500000);
    // In turn: 29 February in a year that is not a leap year, a space in place of the T, hour 24,
    // a point with no digits after it, seven fractional digits, and text that is no date at all.
    for (const char* bad : {"2026-02-29T00:00:00", "2026-01-01 12:00:00", "2026-01-01T24:00:00",
                            "2026-01-01T12:00:00.", "2026-01-01T12:00:00.1234567", "x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsoDateTime::Parse(bad).has_value());
    }
}

}  // namespace
}  // namespace platform

/*
 * Checks how a file is replaced as a whole, with the previous version kept as a backup, and how a
 * damaged or missing file is brought back from that backup. The fixture gives each test an empty
 * folder and a log whose entries are compared. Failures are forced through a hook that is asked
 * before each step of a write and returns the errno to fail with, or 0 to go on. Recovery decides
 * what is damaged through a check passed in by the caller, here a simple framing of the bytes.
 */
#include "platform/store/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace platform {
namespace {

using engine::LogLevel;
using test::LogCapture;
using test::TempDir;

// A file is "valid" here when it is framed as good:<...>; — enough to tell damage apart.
bool Framed(std::string_view bytes) {
    // Six bytes is the shortest framed text, "good:;". The size is tested first, so back() is not
    // called on an empty view.
    return bytes.size() >= 6 && bytes.substr(0, 5) == "good:" && bytes.back() == ';';
}

class AtomicFileTest : public ::testing::Test {
  protected:
    // The hook is static and would carry its faults into the next test. The hooks set below may
    // also refer to locals of a test that has ended.
    void TearDown() override { AtomicFile::SetFaultHookForTesting(nullptr); }

    TempDir dir_;
    LogCapture capture_;
    // Built from dir_, so it must stay declared after it.
    std::string path_ = dir_.File("data.json");
};

TEST_F(AtomicFileTest, WriteReplacesFileAndKeepsPreviousAsBackup) {
    ASSERT_TRUE(AtomicFile::WriteAtomically(path_, "good:one;", capture_.log));
    // The first write has no earlier version to keep, so no backup appears.
    EXPECT_FALSE(TempDir::Exists(AtomicFile::BackupPath(path_)));
    ASSERT_TRUE(AtomicFile::WriteAtomically(path_, "good:two;", capture_.log));

    EXPECT_EQ(TempDir::Read(path_), "good:two;");
    EXPECT_EQ(TempDir::Read(AtomicFile::BackupPath(path_)), "good:one;");
    EXPECT_FALSE(TempDir::Exists(AtomicFile::TempPath(path_)));
    EXPECT_TRUE(capture_.entries.empty());
}

TEST_F(AtomicFileTest, FailedWriteLeavesOldFileWholeAndNextWriteRetries) {
    struct {
        const char* name;
        AtomicFile::Step step;
        int error;
    } kCases[] = {
        {"open", AtomicFile::Step::OpenTemp, EROFS},
        {"write", AtomicFile::Step::WriteTemp, ENOSPC},
        {"sync", AtomicFile::Step::SyncTemp, EIO},
        {"rename", AtomicFile::Step::Replace, EACCES},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        capture_.Clear();
        AtomicFile::SetFaultHookForTesting(nullptr);
        // Puts known old bytes in place with the hook off, so every case fails against the same
        // starting file.
        ASSERT_TRUE(AtomicFile::WriteAtomically(path_, "good:old;", capture_.log));

        AtomicFile::SetFaultHookForTesting(
            [&](AtomicFile::Step step) { return step == c.step ? c.error : 0; });
        EXPECT_FALSE(AtomicFile::WriteAtomically(path_, "good:new;", capture_.log));
        EXPECT_EQ(TempDir::Read(path_), "good:old;");
        EXPECT_FALSE(TempDir::Exists(AtomicFile::TempPath(path_)));
        // The message has to name both the file and the system's reason, for example the text for
        // ENOSPC in the write case.
        EXPECT_TRUE(capture_.Has(LogLevel::Error, {path_, std::strerror(c.error)}));

        AtomicFile::SetFaultHookForTesting(nullptr);
        // No cleanup happens between the failure and this call, so a failed write must leave
        // nothing behind that blocks the next one.
        EXPECT_TRUE(AtomicFile::WriteAtomically(path_, "good:new;", capture_.log));
        EXPECT_EQ(TempDir::Read(path_), "good:new;");
    }
}

TEST_F(AtomicFileTest, FailedBackupStillWritesNewBytes) {
    ASSERT_TRUE(AtomicFile::WriteAtomically(path_, "good:one;", capture_.log));
    AtomicFile::SetFaultHookForTesting(
        [](AtomicFile::Step step) { return step == AtomicFile::Step::Backup ? ENOSPC : 0; });
    EXPECT_TRUE(AtomicFile::WriteAtomically(path_, "good:two;", capture_.log));
    EXPECT_EQ(TempDir::Read(path_), "good:two;");
    EXPECT_TRUE(capture_.Has(LogLevel::Warning, {"last good copy"}));
}

TEST_F(AtomicFileTest, WriteUnderARegularFileFailsWithReason) {
    TempDir::Write(dir_.File("plain"), "x");
    // The parent of this path is a regular file, so the system itself answers ENOTDIR and no hook
    // is needed.
    const std::string bad = dir_.File("plain/data.json");
    EXPECT_FALSE(AtomicFile::WriteAtomically(bad, "good:x;", capture_.log));
    EXPECT_TRUE(capture_.Has(LogLevel::Error, {bad, std::strerror(ENOTDIR)}));
}

TEST_F(AtomicFileTest, DamagedMainIsRecoveredFromBackup) {
    struct {
        const char* name;
        // A std::string, because the random row has a zero byte in second place; its length of 12
        // is given so the text does not end there.
        std::string damaged;
    } kCases[] = {
        {"truncated", "good:two"},
        {"random bytes", std::string("\x93\x00\xfe\x17garbage\x01", 12)},
        {"empty", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        capture_.Clear();
        ASSERT_TRUE(AtomicFile::WriteAtomically(path_, "good:one;", capture_.log));
        ASSERT_TRUE(AtomicFile::WriteAtomically(path_, "good:two;", capture_.log));
        // After two writes the backup holds "good:one;". Damaging the main file therefore loses
        // "two", and "one" is the newest good version left.
        TempDir::Write(path_, c.damaged);

        auto bytes = AtomicFile::ReadWithRecovery(path_, Framed, capture_.log);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, "good:one;");
        EXPECT_EQ(TempDir::Read(path_), "good:one;");
        // Recovery restores the main file but must not use up the backup or overwrite it with the
        // damaged bytes.
        EXPECT_EQ(TempDir::Read(AtomicFile::BackupPath(path_)), "good:one;");
        // The damaged bytes are kept aside unchanged, even when there are none, as in the empty
        // row.
        EXPECT_EQ(TempDir::Read(AtomicFile::CorruptPath(path_)), c.damaged);
        EXPECT_TRUE(capture_.Has(LogLevel::Warning, {"recovered", path_}));
    }
}

TEST_F(AtomicFileTest, MissingMainIsRecoveredFromBackup) {
    TempDir::Write(AtomicFile::BackupPath(path_), "good:kept;");
    auto bytes = AtomicFile::ReadWithRecovery(path_, Framed, capture_.log);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, "good:kept;");
    EXPECT_EQ(TempDir::Read(path_), "good:kept;");
    EXPECT_TRUE(capture_.Has(LogLevel::Warning, {"recovered", path_}));
}

TEST_F(AtomicFileTest, DamagedMainWithoutGoodCopyIsMovedAsideNotDeleted) {
    TempDir::Write(path_, "good:half");
    TempDir::Write(AtomicFile::BackupPath(path_), "also bad");

    EXPECT_FALSE(AtomicFile::ReadWithRecovery(path_, Framed, capture_.log).has_value());
    // With no good copy the main path is left free, so the next start is a first run, and the
    // bytes remain in the corrupt file.
    EXPECT_FALSE(TempDir::Exists(path_));
    EXPECT_EQ(TempDir::Read(AtomicFile::CorruptPath(path_)), "good:half");
    EXPECT_TRUE(capture_.Has(LogLevel::Warning, {path_, AtomicFile::CorruptPath(path_)}));
}

TEST_F(AtomicFileTest, NothingOnDiskIsAQuietFirstRun) {
    EXPECT_FALSE(AtomicFile::ReadWithRecovery(path_, Framed, capture_.log).has_value());
    // Nothing existed before, so a missing file is not worth a warning.
    EXPECT_TRUE(capture_.entries.empty());
}

TEST_F(AtomicFileTest, RemoveDeletesFileAndBackup) {
    ASSERT_TRUE(AtomicFile::WriteAtomically(path_, "good:one;", capture_.log));
    ASSERT_TRUE(AtomicFile::WriteAtomically(path_, "good:two;", capture_.log));
    EXPECT_TRUE(AtomicFile::Remove(path_, capture_.log));
    EXPECT_FALSE(TempDir::Exists(path_));
    EXPECT_FALSE(TempDir::Exists(AtomicFile::BackupPath(path_)));
    // Removing what is already gone counts as success, so the call can be repeated.
    EXPECT_TRUE(AtomicFile::Remove(path_, capture_.log));
}

}  // namespace
}  // namespace platform

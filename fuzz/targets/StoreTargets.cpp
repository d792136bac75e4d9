// The three stores read their files from the data directory, which a player can edit.
#include <filesystem>
#include <string>

#include "FuzzTargets.h"
#include "engine/core/Log.h"
#include "engine/time/DeviceClock.h"
#include "platform/anticheat/TamperDetector.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/PlainStore.h"
#include "platform/store/ProtectedStore.h"
#include "platform/store/SaveFile.h"

namespace qbfuzz {

namespace {

// Each input starts from a clean directory: no last good copy, no corrupt file left over.
void Clear(const std::string& name) {
    const std::string path = ScratchDir() + "/" + name;
    for (const std::string& p :
         {path, platform::AtomicFile::BackupPath(path), platform::AtomicFile::CorruptPath(path),
          platform::AtomicFile::TempPath(path)}) {
        std::error_code ec;
        std::filesystem::remove(p, ec);
    }
}

const char* const kKeys[] = {"coin",          "bestScore",         "playCountAllTime", "soundV",
                             "lbLocalUserAT", "dailyRewardDate_0", "PatternDefault",   ""};

}  // namespace

int SaveFileInput(const uint8_t* data, size_t size) {
    Clear(platform::SaveFile::kDefaultFileName);
    WriteScratch(platform::SaveFile::kDefaultFileName, data, size);
    engine::Log log;
    platform::SaveFile save =
        platform::SaveFile::Open(ScratchDir(), platform::SaveFile::kDefaultFileName, log);
    for (const std::string& key : save.Keys()) {
        (void)save.Load<int32_t>(key, 0);
        (void)save.Load<int64_t>(key, 0);
        (void)save.Load<float>(key, 0.0f);
        (void)save.Load<bool>(key, false);
        (void)save.Load(key, "");
        (void)save.LoadDateTimeMicros(key);
        (void)save.LoadRecord(key, "ZuLeaderboardUserData");
    }
    // A write after a damaged load must still produce a file that loads again.
    save.Save<int32_t>("coin", 1);
    platform::SaveFile again =
        platform::SaveFile::Open(ScratchDir(), platform::SaveFile::kDefaultFileName, log);
    if (again.Load<int32_t>("coin", 0) != 1)
        __builtin_trap();
    return 0;
}

int PlainStoreInput(const uint8_t* data, size_t size) {
    Clear(platform::PlainStore::kFileName);
    WriteScratch(platform::PlainStore::kFileName, data, size);
    engine::Log log;
    platform::PlainStore store = platform::PlainStore::Open(ScratchDir(), log);
    for (const char* key : kKeys) {
        (void)store.GetInt(key);
        (void)store.GetFloat(key);
        (void)store.GetString(key);
    }
    return 0;
}

int ProtectedStoreInput(const uint8_t* data, size_t size) {
    Clear(platform::ProtectedStore::kFileName);
    WriteScratch(platform::ProtectedStore::kFileName, data, size);
    engine::Log log;
    platform::TamperDetector detector(log);
    platform::ProtectedStore store =
        platform::ProtectedStore::Open(ScratchDir(), "fuzz secret", log, &detector);
    detector.Start();
    for (const char* key : kKeys) {
        (void)store.GetInt(key);
        (void)store.GetLong(key);
        (void)store.GetFloat(key);
        (void)store.GetString(key);
    }
    return 0;
}

int NotificationsInput(const uint8_t* data, size_t size) {
    Clear(platform::DesktopNotifications::kFileName);
    WriteScratch(platform::DesktopNotifications::kFileName, data, size);
    engine::Log log;
    // Some entries are due at this clock, so a start also moves them and writes the file.
    engine::DeviceClock clock(engine::DateTime::FromCivil(2026, 3, 1, 20, 0, 0));
    platform::DesktopNotifications n(ScratchDir(), clock, log, {});
    platform::LocalNotification note;
    note.title = "t";
    note.fireDate = engine::DateTime::FromCivil(2026, 3, 2, 9, 0, 0);
    const std::string id = n.Schedule(note);
    // What was written must load again with the new entry in it.
    platform::DesktopNotifications again(ScratchDir(), clock, log, {});
    bool found = false;
    for (const auto& s : again.Scheduled())
        found = found || s.id == id;
    if (!found)
        __builtin_trap();
    return 0;
}

}  // namespace qbfuzz

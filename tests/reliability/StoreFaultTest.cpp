// A full disk and a read-only data directory under a running game: it keeps running, says so in
// the log naming the file, keeps the last good files, and writes everything again once it can.
// Injected faults (the AtomicFile hook) run everywhere; real ones (a tiny tmpfs, a read-only
// remount) run when the test may mount file systems.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "RunFiles.h"
#include "app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ZuDataManager.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/ProtectedStore.h"
#include "platform/store/SaveFile.h"

namespace reliability {
namespace {

using Step = platform::AtomicFile::Step;

class StoreFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ = FreshDir("fault");
        data_ = work_ / "data";
    }
    void TearDown() override {
        platform::AtomicFile::SetFaultHookForTesting(nullptr);
        app_.reset();
        if (mounted_)
            ::umount2(data_.c_str(), MNT_DETACH);
    }

    // A tmpfs of `bytes` as the data directory; false when mounting is not allowed here.
    bool MountTiny(size_t bytes) {
        fs::create_directories(data_);
        const std::string opts = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", data_.c_str(), "tmpfs", 0, opts.c_str()) == 0;
        return mounted_;
    }
    bool Remount(bool readOnly) {
        return ::mount("tmpfs", data_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                       nullptr) == 0;
    }

    // The game on its home screen, with its warnings and errors collected.
    void StartGame() {
        fs::create_directories(work_ / "config");
        AppOptions o;
        o.headless = true;
        o.seed = 5;
        o.now = "2026-05-01T09:00:00";
        o.dataDir = data_.string();
        o.configDir = (work_ / "config").string();
        o.trace = (work_ / "trace.jsonl").string();
        o.assetsDir = QB_TEST_ASSETS_DIR;
        app_ = std::make_unique<App>(o);
        std::string error;
        ASSERT_TRUE(app_->Init(&error)) << error;
        app_->engine().log().Attach([this](engine::LogLevel level, std::string_view msg) {
            if (level != engine::LogLevel::Info)
                log_.emplace_back(msg);
        });
        Frames(40);
        ASSERT_NE(ZuDataManager::Instance, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(app_->Step()) << "the game stopped";
    }
    bool Logged(const std::string& a, const std::string& b) const {
        for (const auto& m : log_)
            if (m.find(a) != std::string::npos && m.find(b) != std::string::npos)
                return true;
        return false;
    }
    std::string File(const char* name) const { return ReadText(data_ / name); }

    // The fault scenario shared by every kind of failure: writes fail while `fail` is on, the
    // files keep their last good bytes, then everything in memory lands at the next write.
    void RunScenario(const std::function<void(bool)>& fail, const std::string& reason) {
        ZuDataManager& dm = *ZuDataManager::Instance;
        dm.AddCoin(10);
        dm.SetSoundVolume(0.5f);
        const std::string goodSave = File(platform::SaveFile::kDefaultFileName);
        const std::string goodProtected = File(platform::ProtectedStore::kFileName);

        fail(true);
        dm.AddCoin(5);
        dm.SetSoundVolume(0.25f);
        Frames(200);
        EXPECT_EQ(File(platform::SaveFile::kDefaultFileName), goodSave);
        EXPECT_EQ(File(platform::ProtectedStore::kFileName), goodProtected);
        EXPECT_TRUE(Logged("could not write", "SaveData.es3")) << "no error names the save file";
        EXPECT_TRUE(Logged("could not write", "ProtectedPrefs.json"));
        EXPECT_TRUE(Logged(reason, "previous file is kept")) << "the reason is not given";
        EXPECT_EQ(dm.GetCurrCoin(), 15) << "memory must keep what could not be written";

        fail(false);
        dm.AddCoin(1);
        dm.SetSoundVolume(0.125f);
        Frames(20);
        engine::Log quiet;
        auto save =
            platform::SaveFile::Open(data_.string(), platform::SaveFile::kDefaultFileName, quiet);
        auto prot =
            platform::ProtectedStore::Open(data_.string(), ProtectedSecret(), quiet, nullptr);
        EXPECT_EQ(prot.GetInt("coin", -1), 16) << "coins earned while the disk failed were lost";
        EXPECT_FLOAT_EQ(save.Load<float>("soundV", -1.0f), 0.125f);
    }

    fs::path work_, data_;
    std::unique_ptr<App> app_;
    std::vector<std::string> log_;
    bool mounted_ = false;
};

struct InjectedFault {
    const char* name;
    Step step;
    int error;
};

const InjectedFault kFaults[] = {
    {"DiskFullOnWrite", Step::WriteTemp, ENOSPC},
    {"ReadOnlyOnOpen", Step::OpenTemp, EROFS},
    {"IoErrorOnSync", Step::SyncTemp, EIO},
    {"ReadOnlyOnRename", Step::Replace, EROFS},
};

TEST_F(StoreFaultTest, InjectedFaultsKeepTheGameAndTheFiles) {
    for (const InjectedFault& f : kFaults) {
        SCOPED_TRACE(f.name);
        SetUp();
        log_.clear();
        StartGame();
        RunScenario(
            [&](bool on) {
                platform::AtomicFile::SetFaultHookForTesting(
                    on ? platform::AtomicFile::FaultHook(
                             [f](Step s) { return s == f.step ? f.error : 0; })
                       : nullptr);
            },
            std::strerror(f.error));
        TearDown();
    }
}

// A change whose write failed, with no later change of the same file to carry it: the app
// going to the background (a phone may end it there) must write it, as it writes the coins.
const engine::DateTime kTaken = engine::DateTime::FromCivil(2026, 5, 1, 9, 0, 0, 0);

struct UnwrittenCase {
    const char* name;
    std::function<void(ZuDataManager&)> change;         // made while every write fails
    std::function<bool(const platform::SaveFile&)> on;  // the save file holds what it paid for
    int coins;                                          // the coins on disk
};

const UnwrittenCase kUnwritten[] = {
    {"SkinBought", [](ZuDataManager& dm) { dm.BuyCharacter("FaceWink", 200); },
     [](const platform::SaveFile& f) { return f.Load<bool>("FaceWink", false); }, 100},
    {"DailyRewardTaken",
     [](ZuDataManager& dm) {
         dm.AddCoin(50);
         dm.SetDailyRewardStartDate("dailyRewardDate_0", kTaken);
     },
     [](const platform::SaveFile& f) {
         return f.LoadDateTimeMicros("dailyRewardDate_0", 0) == kTaken.micros;
     },
     350},
};

TEST_F(StoreFaultTest, AChangeTheDiskRefusedIsWrittenWhenTheAppGoesToTheBackground) {
    for (const UnwrittenCase& c : kUnwritten) {
        SCOPED_TRACE(c.name);
        SetUp();
        StartGame();
        ZuDataManager& dm = *ZuDataManager::Instance;
        dm.AddCoin(300);
        platform::AtomicFile::SetFaultHookForTesting(
            [](Step s) { return s == Step::WriteTemp ? ENOSPC : 0; });
        c.change(dm);
        Frames(5);
        platform::AtomicFile::SetFaultHookForTesting(nullptr);
        app_->engine().SetApplicationPaused(true);
        Frames(2);
        engine::Log quiet;
        auto save =
            platform::SaveFile::Open(data_.string(), platform::SaveFile::kDefaultFileName, quiet);
        auto prot =
            platform::ProtectedStore::Open(data_.string(), ProtectedSecret(), quiet, nullptr);
        EXPECT_EQ(prot.GetInt("coin", -1), c.coins);
        EXPECT_TRUE(c.on(save)) << "the coins are on disk, what they paid for is not";
        TearDown();
    }
}

TEST_F(StoreFaultTest, RealFullDiskKeepsTheGameAndTheFiles) {
    if (!MountTiny(256 * 1024))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root); the injected faults cover it";
    StartGame();
    const fs::path filler = data_ / "filler";
    RunScenario(
        [&](bool on) {
            if (on) {
                // Fill every block: the next file write hits ENOSPC for real.
                std::FILE* f = std::fopen(filler.c_str(), "wb");
                ASSERT_NE(f, nullptr);
                std::vector<char> block(4096, 'x');
                while (std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
                       std::fflush(f) == 0) {
                }
                std::fclose(f);
            } else {
                fs::remove(filler);
            }
        },
        std::strerror(ENOSPC));
}

TEST_F(StoreFaultTest, RealReadOnlyDirectoryKeepsTheGameAndTheFiles) {
    if (!MountTiny(1024 * 1024))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root); the injected faults cover it";
    StartGame();
    RunScenario([&](bool on) { ASSERT_TRUE(Remount(on)) << std::strerror(errno); },
                std::strerror(EROFS));
}

}  // namespace
}  // namespace reliability

// The device clock moved back or forward under a running game: no crash, and the daily-reward
// dates the data manager keeps stay exactly as set, so the screen that shows the wait works it
// out from the stored start and the clock alone.
#include <gtest/gtest.h>

#include <memory>

#include "GameProcess.h"
#include "RunFiles.h"
#include "app/App.h"
#include "app/ScriptCommands.h"
#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"
#include "platform/store/SaveFile.h"

namespace reliability {
namespace {

struct Shift {
    const char* name;
    const char* command;  // the script's clock argument
};

const Shift kShifts[] = {
    {"BackOneHour", "-3600"},        {"BackTwoDays", "-172800"},
    {"BackTenYears", "-315360000"},  {"ForwardOneDay", "+86400"},
    {"ForwardOneWeek", "+604800"},   {"ForwardTwentyYears", "+630720000"},
    {"BackAndForthSameFrame", "-1"}, {"Zero", "+0"},
};

TEST(ClockShiftTest, TheWholeGameSurvivesEveryShift) {
    for (const Shift& s : kShifts) {
        SCOPED_TRACE(s.name);
        const fs::path work = FreshDir(std::string("clock-") + s.name);
        WriteText(work / "script.txt", std::string("1.0 clock ") + s.command +
                                           "\n1.0 call StartHomeEndState\n1.2 clock " + s.command +
                                           "\n1.4 call ZuDataManager.AddCoin 3\n"
                                           "2.0 call StartPlayEndState\n3.0 quit\n");
        auto args = HeadlessArgs(work / "data", work, 2, 30.0);
        args.insert(args.end(), {"--autoplay", "--script", (work / "script.txt").string()});
        GameProcess game(QB_EXE, args, (work / "out.txt").string());
        EXPECT_EQ(game.Wait(), 0) << ReadText(work / "out.txt");
        const auto lines = TraceLines(work / "trace.jsonl");
        EXPECT_EQ(Events(lines, "clock").size(), 2u);
        EXPECT_FALSE(Events(lines, "quit").empty()) << "the run did not reach its end";
        for (const auto& l : Events(lines, "log"))
            EXPECT_NE(l.value("level", ""), "error") << l.dump();
    }
}

class DailyRewardClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ = FreshDir("daily");
        fs::create_directories(work_ / "config");
        AppOptions o;
        o.headless = true;
        o.seed = 9;
        o.now = "2026-05-01T09:00:00";
        o.dataDir = (work_ / "data").string();
        o.configDir = (work_ / "config").string();
        o.trace = (work_ / "trace.jsonl").string();
        o.assetsDir = QB_TEST_ASSETS_DIR;
        app_ = std::make_unique<App>(o);
        std::string error;
        ASSERT_TRUE(app_->Init(&error)) << error;
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(app_->Step());
        ASSERT_NE(ZuDataManager::Instance, nullptr);
    }
    void MoveClock(const std::string& by) {
        engine::ScriptCommand c;
        c.name = "clock";
        c.args = {by};
        ScriptCommands::Run(app_->engine(), c);
        ASSERT_TRUE(app_->Step());
    }
    engine::DateTime Now() { return app_->engine().clock().Now(); }

    fs::path work_;
    std::unique_ptr<App> app_;
};

TEST_F(DailyRewardClockTest, StartDatesSurviveClockJumpsAndRelaunches) {
    ZuDataManager& dm = *ZuDataManager::Instance;
    const std::string key = std::string(ZuDataManager::strDailyRewardDatePrefix) + "0";
    // Never taken: it started a year ago, so it is ready whatever the clock does next.
    EXPECT_GE(Now().SecondsSince(dm.GetDailyRewardStartDate(key)),
              ZuDataManager::DailyRewardDelay_2);

    const engine::DateTime taken = Now();
    dm.SetDailyRewardStartDate(key, taken);
    MoveClock("-172800");
    // Back two days: the start is in the future. The stored date is not touched; the wait is
    // longer than the reward's delay until the clock catches up.
    EXPECT_EQ(dm.GetDailyRewardStartDate(key), taken);
    const double wait = ZuDataManager::DailyRewardDelay_0 - Now().SecondsSince(taken);
    EXPECT_GT(wait, ZuDataManager::DailyRewardDelay_0);

    MoveClock("+345600");
    EXPECT_LT(ZuDataManager::DailyRewardDelay_0 - Now().SecondsSince(taken), 0.0)
        << "two days on, the reward must be ready";
    dm.ReduceDailyRewardRemnantTime(key, ZuDataManager::DailyRewardAdReduceTime_0);
    EXPECT_EQ(dm.GetDailyRewardStartDate(key),
              taken.AddSeconds(-ZuDataManager::DailyRewardAdReduceTime_0));

    // A relaunch reads back exactly what was stored, to the microsecond.
    app_.reset();
    engine::Log quiet;
    auto save = platform::SaveFile::Open((work_ / "data").string(),
                                         platform::SaveFile::kDefaultFileName, quiet);
    EXPECT_EQ(save.LoadDateTimeMicros(key).value_or(0),
              taken.AddSeconds(-ZuDataManager::DailyRewardAdReduceTime_0).micros);
}

}  // namespace
}  // namespace reliability

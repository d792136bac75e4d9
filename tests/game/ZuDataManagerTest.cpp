// Saved values: defaults of a fresh install, migration from older keys and stores, the two
// character-name conversions, daily-reward timers and the economy rules.
#include <gtest/gtest.h>

#include <cerrno>

#include "engine/core/Log.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/settings/Settings.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/PlainStore.h"
#include "platform/store/ProtectedStore.h"
#include "platform/store/SaveFile.h"
#include "support/Fakes.h"
#include "support/GameHarness.h"

namespace {
using S = ZuGameState;
// Reads Instance afresh at each call, so after a test builds a second GameHarness the same helper
// reaches the new manager. Don't keep the reference beyond the life of its harness.
ZuDataManager& DM() {
    return *ZuDataManager::Instance;
}
ZuGameManager& GM() {
    return *ZuGameManager::Instance;
}

// The legacy protected store in the migration test is opened with the secret from the test assets'
// settings. Falls back to an empty string when the settings do not load or lack the key; the error
// text is dropped.
std::string ProtectedSecret() {
    std::string error;
    auto s =
        platform::Settings::Load(std::string(QB_TEST_ASSETS_DIR) + "/settings.json", "", &error);
    return s ? s->GetString("protectedStore.secret").value_or("") : "";
}

TEST(DataDefaultsTest, FreshInstallIsANewPlayer) {
    GameHarness g({});
    ZuDataManager& d = DM();
    EXPECT_EQ(d.GetBestScore(), 0);
    EXPECT_EQ(d.GetCurrCoin(), 0);
    EXPECT_EQ(d.playCountAllTime(), 0);
    EXPECT_FLOAT_EQ(d.soundVolume(), 1.0f);
    EXPECT_EQ(d.GetLastSelectedCharacter(), "PatternDefault");
    EXPECT_EQ(d.GetLastSelectedPole(), "Pole00");
    EXPECT_TRUE(d.IsCharacterPurchased("PatternDefault"));
    EXPECT_TRUE(d.IsCharacterPurchased("Pole00"));
    EXPECT_FALSE(d.IsCharacterPurchased("FlagSWE"));
    EXPECT_EQ(d.GetContinueCoinCount(), 100);
    EXPECT_EQ(d.leaderboardLocalUserDataAllTime, ZuLeaderboardUserData());
    EXPECT_EQ(d.GetNotificationPermissionType(), ZuNotificationPermissionType::None);
    for (int i = 0; i < ZuDataManager::DailyRewardTypeCount; ++i) {
        const std::string idx = std::to_string(i);
        EXPECT_TRUE(
            d.IsTurnOnDailyRewardDelay(ZuDataManager::strNotiDailyRewardTurnOnOffPrefix + idx));
        // The id is optional: a fresh install has no value at all, which differs from a stored id
        // of zero.
        EXPECT_FALSE(d.GetLocalNotificationId(ZuDataManager::strLocalNotiIdPrefix + idx));
        const auto start = d.GetDailyRewardStartDate(ZuDataManager::strDailyRewardDatePrefix + idx);
        EXPECT_EQ(start.ToIso(), "2025-03-01T10:00:00") << "now minus one year: ready";
    }
}

TEST(DataMigrationTest, LegacyValuesMoveOnceIntoTheSaveFile) {
    // The old stores are filled in an inner block, so their objects are gone before the game opens
    // the same directory.
    const auto dir = GameHarness::FreshDir("legacy");
    {
        engine::Log log;
        auto plain = platform::PlainStore::Open(dir.string(), log);
        plain.SetInt("playCountAllTime", 42);
        // Zero differs from the fresh default of 1.0, so reading it back proves that the value was
        // moved; it also shows that a stored zero is not mistaken for a missing value.
        plain.SetFloat("soundV", 0.0f);
        plain.SetInt("USA", 1);  // a flag owned in the old plain-store form
        auto prot = platform::ProtectedStore::Open(dir.string(), ProtectedSecret(), log, nullptr);
        prot.SetLong("bestScore", 777);
        prot.SetInt("coin", 35);
        prot.Save();
        auto save = platform::SaveFile::Open(dir.string(), "SaveData.es3", log);
        save.Save<bool>("geo_Stripes", true);  // a pattern owned under its old name
        save.Save<std::string>("lastSItemC", "geo_Stripes");
    }
    GameHarness::Options o;
    o.dataDir = dir;
    {
        // This harness is destroyed before the save file is opened directly below, so the checks
        // see what reached the disk and not what the manager holds in memory.
        GameHarness g(o);
        ZuDataManager& d = DM();
        EXPECT_EQ(d.playCountAllTime(), 42);
        EXPECT_EQ(d.GetBestScore(), 777);
        EXPECT_FLOAT_EQ(d.soundVolume(), 0.0f);
        EXPECT_EQ(d.GetCurrCoin(), 35);
        EXPECT_EQ(d.GetLastSelectedCharacter(), "PatternStripes");
        EXPECT_TRUE(d.IsCharacterPurchased("PatternStripes"));
        EXPECT_TRUE(d.IsCharacterPurchased("FlagUSA"));
        // Converting the owned names must not hand out a flag that was in none of the old stores.
        EXPECT_FALSE(d.IsCharacterPurchased("FlagSWE"));
    }
    engine::Log log;
    auto save = platform::SaveFile::Open(dir.string(), "SaveData.es3", log);
    // The fallbacks passed here differ from the expected values, so a key that was not written
    // shows up as a failure.
    EXPECT_EQ(save.Load<int32_t>("playCountAllTime", -1), 42);
    EXPECT_EQ(save.Load<int64_t>("bestScore", -1), 777);
    EXPECT_EQ(save.Load<std::string>("lastSItemC", ""), "PatternStripes") << "written back";
    EXPECT_FALSE(save.KeyExists("geo_Stripes")) << "the old key disappears";
    EXPECT_TRUE(save.Load<bool>("PatternStripes", false));
    EXPECT_TRUE(save.Load<bool>("FlagUSA", false));
    // Once moved, the legacy store no longer matters.
    auto plain = platform::PlainStore::Open(dir.string(), log);
    // The old store now says 1 while the save file says 42; the next launch must keep 42, which
    // shows that the migration does not run over a value already moved.
    plain.SetInt("playCountAllTime", 1);
    GameHarness again(o);
    EXPECT_EQ(DM().playCountAllTime(), 42);
}

// A migration cut short at any file step, as a kill would cut it (every write from that step on
// fails and the files stay as they were), loses no bought skin: the next launch still finds
// every one of them owned.
TEST(DataMigrationTest, MigrationCutAtEveryFileStepLosesNoSkin) {
    const std::vector<std::string> bought = {"PatternStripes", "PatternDots", "FlagUSA"};
    // Covers both old homes of a skin: the flag sits in the plain store under its bare name, the
    // patterns in the save file under their old prefix.
    auto prepare = [](const std::filesystem::path& dir) {
        engine::Log log;
        auto plain = platform::PlainStore::Open(dir.string(), log);
        plain.SetInt("USA", 1);
        auto save = platform::SaveFile::Open(dir.string(), "SaveData.es3", log);
        for (const char* old : {"geo_Stripes", "geo_Dots"})
            save.Save<bool>(old, true);
    };
    // Asks for every bought skin as the catalogue does; the cut, if any, applies from the
    // first question on.
    auto askAll = [&bought](const std::filesystem::path& dir, platform::AtomicFile::FaultHook cut) {
        GameHarness::Options o;
        o.dataDir = dir;
        GameHarness g(o);
        // The hook is global. It is set after the harness is built, so start-up writes are neither
        // counted nor failed, and cleared before the harness is destroyed, so writes at shutdown
        // go through. Clearing it also drops the reference to the caller's step counter.
        platform::AtomicFile::SetFaultHookForTesting(std::move(cut));
        std::vector<std::string> owned;
        for (const std::string& name : bought)
            if (DM().IsCharacterPurchased(name))
                owned.push_back(name);
        platform::AtomicFile::SetFaultHookForTesting(nullptr);
        return owned;
    };
    // Has no end condition of its own. If an uncut migration takes N file steps, cuts 0 to N-1
    // each break it at a different step, and cut N finds nothing left to fail and ends the loop.
    for (int cut = 0;; ++cut) {
        SCOPED_TRACE("cut at file step " + std::to_string(cut));
        const auto dir = GameHarness::FreshDir("migration-cut");
        prepare(dir);
        int steps = 0;
        // With cut at 2, the steps numbered 0 and 1 succeed and the third and later ones return
        // EIO. The counter goes on rising after the first failure. What this run reports as owned
        // is ignored; the next launch is what counts.
        askAll(dir, [&steps, cut](platform::AtomicFile::Step) { return steps++ >= cut ? EIO : 0; });
        // The second launch uses the same directory without a hook. Names are collected in the
        // order of the bought list, so plain vector equality is enough.
        EXPECT_EQ(askAll(dir, nullptr), bought);
        if (steps <= cut)
            break;  // the migration ran uncut: every step of it has been tried
        // Stops the test if the step count keeps growing with the cut, which would otherwise loop
        // without end.
        ASSERT_LT(cut, 200);
    }
}

TEST(CharacterNameTest, ConversionsBetweenFormats) {
    // The first three rows are renamed, each by a different rule. The others must come back
    // unchanged; "ab" shows that a short name is not taken for a country code like "USA".
    const struct {
        const char* oldName;
        const char* newName;
    } kToNew[] = {
        {"Default", "PatternDefault"},
        {"geo_Stripes", "PatternStripes"},
        {"USA", "FlagUSA"},
        {"FaceHappy", "FaceHappy"},
        {"Pole03", "Pole03"},
        {"ab", "ab"},
    };
    for (const auto& c : kToNew) {
        SCOPED_TRACE(c.oldName);
        EXPECT_EQ(ZuDataManager::GetNewFormatCharacterNameLimitedForQuillbop(c.oldName), c.newName);
    }
    // The way back for the same names: the prefix is dropped from "FlagUSA" and "PatternDefault",
    // but swapped for "geo_" in "PatternStripes".
    const struct {
        const char* newName;
        const char* oldName;
    } kToOld[] = {
        {"PatternDefault", "Default"},
        {"PatternStripes", "geo_Stripes"},
        {"FlagUSA", "USA"},
        {"FaceHappy", "FaceHappy"},
        {"Pole03", "Pole03"},
    };
    for (const auto& c : kToOld) {
        SCOPED_TRACE(c.newName);
        EXPECT_EQ(ZuDataManager::GetOldFormatCharacterNameLimitedForQuillbop(c.newName), c.oldName);
    }
}

TEST(CharacterNameTest, OtherSelectionFormsAreNotRewritten) {
    GameHarness g({});
    DM().SetLastSelectedCharacter("FaceHappy");
    // The count is taken after the setter has run, so a save made by the getter itself would show
    // as a difference.
    const size_t saves = g.Events("save").size();
    EXPECT_EQ(DM().GetLastSelectedCharacter(), "FaceHappy");
    EXPECT_EQ(g.Events("save").size(), saves);
    DM().SetLastSelectedCharacter("Default");
    EXPECT_EQ(DM().GetLastSelectedCharacter(), "PatternDefault");
}

TEST(ScoreTest, BestScoreReportsAndPlayCounts) {
    CallLog calls;
    GameHarness::Options o;
    o.beforeBuild = [&](engine::Engine& e) {
        Install<FakeServices>(e, "Game Services").log = &calls;
    };
    GameHarness g(o);
    // Runs one whole play from home and asks to go home again, so calls can follow one another.
    // The ASSERTs return from the lambda alone, not from the test.
    auto play = [&](int score) {
        ASSERT_TRUE(g.RunUntil(S::Home));
        GM().StartHomeEndState();
        ASSERT_TRUE(g.RunUntil(S::Play));
        if (score)
            DM().AddCurrentScore(score, ZuScoreReason::Roll);
        GM().StartPlayDeadBeginState();
        GM().StartPlayEndState();
        ASSERT_TRUE(g.RunUntil(S::Result));
        // The next state must be set before the result ends; with none set the game would stay in
        // ResultEnd and the next play could not reach Home.
        GM().SetNextGameState(S::HomeBegin);
        GM().StartResultEndState();
    };
    play(50);
    EXPECT_TRUE(DM().isLastPlayScoreBest());
    EXPECT_EQ(DM().GetBestScore(), 50);
    play(50);
    EXPECT_FALSE(DM().isLastPlayScoreBest()) << "equal is not better";
    play(0);
    // The second play reports its 50 points although they are no new best. The play without points
    // sends its play count and no score.
    EXPECT_EQ(calls, (CallLog{"GS.ReportScore 50", "GS.ScorePoints 50", "GS.PlayCount 1",
                              "GS.ReportScore 50", "GS.ScorePoints 50", "GS.PlayCount 2",
                              "GS.PlayCount 3"}));
}

TEST(CoinTest, OnlyCoinsGainedInPlayCountForThePlay) {
    GameHarness g({});
    ASSERT_TRUE(g.RunUntil(S::Home));
    DM().AddCoin(50);  // a daily reward on the home screen
    GM().StartHomeEndState();
    ASSERT_TRUE(g.RunUntil(S::Play));
    DM().AddCoin(5);
    DM().AddCoin(3);
    // The 50 coins from the home screen are left out of the play's total, 5 + 3 = 8, but are part
    // of the balance, 50 + 8 = 58.
    EXPECT_EQ(DM().GetPlayAddCoin(), 8);
    EXPECT_EQ(DM().GetCurrCoin(), 58);
    const auto coins = g.Events("coins");
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_EQ(coins[2]["value"], 58);
    EXPECT_EQ(coins[2]["add"], 3);
}

TEST(CoinTest, CoinsSurviveARestart) {
    const auto dir = GameHarness::FreshDir("coins");
    GameHarness::Options o;
    o.dataDir = dir;
    {
        GameHarness g(o);
        DM().AddCoin(120);
        // 120 - 100 leaves 20. The block then ends the first game, so the second one has to read
        // both the balance and the purchase from the directory.
        DM().BuyCharacter("FaceHappy", 100);
    }
    GameHarness g(o);
    EXPECT_EQ(DM().GetCurrCoin(), 20);
    EXPECT_TRUE(DM().IsCharacterPurchased("FaceHappy"));
}

TEST(DailyRewardTest, ReduceMovesTheStartEarlier) {
    GameHarness g({});
    const std::string key = std::string(ZuDataManager::strDailyRewardDatePrefix) + "1";
    const auto now = g.engine().clock().Now();
    DM().SetDailyRewardStartDate(key, now);
    DM().ReduceDailyRewardRemnantTime(key, ZuDataManager::DailyRewardAdReduceTime_1);
    // Waiting time is shortened by moving the start back, not by storing a remainder: 10800
    // seconds, three hours, now lie between the start and the captured time.
    EXPECT_DOUBLE_EQ(now.SecondsSince(DM().GetDailyRewardStartDate(key)), 10800.0);
    // Never taken: the default date moves back further and the reward stays ready.
    const std::string fresh = std::string(ZuDataManager::strDailyRewardDatePrefix) + "2";
    DM().ReduceDailyRewardRemnantTime(fresh, 3600);
    EXPECT_EQ(DM().GetDailyRewardStartDate(fresh).ToIso(), "2025-03-01T09:00:00");
}

TEST(ResetTest, ResetAllDataStartsOver) {
    const auto dir = GameHarness::FreshDir("reset");
    GameHarness::Options o;
    o.dataDir = dir;
    {
        GameHarness g(o);
        DM().AddCoin(500);
        DM().SetBestScore(99);
        DM().ResetAllData();
        // Checked in the running game first; the second harness on the same directory then shows
        // that the cleared values were also stored.
        EXPECT_EQ(DM().GetCurrCoin(), 0);
        EXPECT_EQ(DM().GetCurrentScore(), 0);
    }
    GameHarness g(o);
    EXPECT_EQ(DM().GetCurrCoin(), 0);
    EXPECT_EQ(DM().GetBestScore(), 0);
}

}  // namespace

/*
 * Checks the daily challenge rules at two levels: the static goal, level, key, date and countdown
 * functions alone, then the manager and its screen inside a headless game. As the feature is
 * switched off, the tests write the plain store or create a set themselves and drive the manager
 * through the probe. Saved strings become today's types, goals and states, which the screen's
 * items show, and a paid reward writes the end state back. The saved order must be parsed before
 * the goals are loaded, since parsing fills today's types. The last test plays a normal game and
 * expects no challenge data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/util/Random.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "platform/localization/Localization.h"
#include "platform/store/PlainStore.h"
#include "progression/ZuChallengeDate.h"
#include "progression/ZuDailyChallengeManager.h"
#include "progression/ZuUIDailyChallengeContentContainer.h"
#include "progression/ZuUIDailyChallengeContentItem.h"
#include "progression/ZuUIDailyChallengeContentItemProgress.h"
#include "progression/ZuUIDailyChallengeItemRewardBtn.h"
#include "progression/ZuUIDailyChallengeNextContainer.h"
#include "progression/ZuUIDailyChallengePanel.h"
#include "support/GameHarness.h"
#include "ui/ZuUIBtmMenuContainer.h"
#include "ui/ZuUIContainer.h"

// Reaches the operations that the switched-off feature never calls.
class ZuDailyChallengeManagerProbe {
  public:
    static bool ByDate(ZuDailyChallengeManager& m) { return m.NeedCreateNewChallengesByDate(); }
    // More than a question: when the saved order is valid, this also fills arrTodayChallengeType
    // from it, and the tests below rely on that.
    static bool ByOrder(ZuDailyChallengeManager& m) {
        return m.NeedCreateNewChallengesBySavedOrder();
    }
    static void Create(ZuDailyChallengeManager& m) { m.CreateNewChallenges(); }
    static void Load(ZuDailyChallengeManager& m) { m.LoadChallengeGoals(); }
    static void Success(ZuDailyChallengeManager& m, ZuChallengeType t) { m.SetStateSuccess(t); }
};

namespace {
using Probe = ZuDailyChallengeManagerProbe;
using T = ZuChallengeType;
using M = ZuDailyChallengeManager;

// Gives each test its own game, run as far as Home before the body starts. The late start time
// matters to the screen test, which reads the countdown to midnight; the accessors go through the
// static instances, so they are for use only while the game is alive.
class DailyChallengeGame : public ::testing::Test {
  protected:
    void SetUp() override {
        GameHarness::Options o;
        o.now = "2026-03-01T22:15:30";
        game = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(game->RunUntil(ZuGameState::Home));
    }
    M& manager() { return *ZuDailyChallengeManager::Instance; }
    platform::PlainStore& store() { return *ZuGameManager::Instance->platform().plainStore; }
    std::unique_ptr<GameHarness> game;
};

// At level 0 the part of a goal that grows with the level vanishes and only the base is left, for
// example 50 for the total score. No random spread remains either, so every seed must give the
// same number.
TEST(DailyChallengeRulesTest, ANewPlayerGetsTheSmallestGoals) {
    const std::pair<T, int> expected[] = {{T::ScoreDailyTotal, 50}, {T::ScoreDailyBest, 7},
                                          {T::CoinPlayTotal, 10},   {T::ContinueDailyTotal, 1},
                                          {T::StepDailyTotal, 500}, {T::PortalDailyTotal, 5}};
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random r(seed);
        for (const auto& [type, goal] : expected)
            EXPECT_EQ(M::ChallengeGoalFor(type, 0, 0, r), goal) << ZuChallengeTypeName(type);
    }
}

// With a best score of 20 the goal may be 21 at most, so the player is asked to beat the record by
// one point and no more. The lower bound 7 is the goal a new player gets.
TEST(DailyChallengeRulesTest, BestScoreGoalNeverPassesOneAboveTheBest) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random r(seed);
        const int goal = M::ChallengeGoalFor(T::ScoreDailyBest, 20, 4, r);
        EXPECT_LE(goal, 21);
        EXPECT_GE(goal, 7);
    }
}

TEST(DailyChallengeRulesTest, GoalsStayInsideTheirRangesForTheTopLevel) {
    // The bounds are written as multiplier times level plus base, so the rule stays visible. At
    // level 20 the total score lies between 10 * 20 + 50 = 250 and 19 * 20 + 50 = 430. The portal
    // bounds use whole-number division: 20 / 9 + 5 = 7 and 20 / 2 + 5 = 15.
    struct Range {
        T type;
        int lo, hi;
    } ranges[] = {{T::ScoreDailyTotal, 10 * 20 + 50, 19 * 20 + 50},
                  {T::CoinPlayTotal, 2 * 20 + 10, 5 * 20 + 10},
                  {T::ContinueDailyTotal, 3, 5},
                  {T::StepDailyTotal, 10 * 20 + 500, 24 * 20 + 500},
                  {T::PortalDailyTotal, 20 / 9 + 5, 20 / 2 + 5}};
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        engine::Random r(seed);
        for (const auto& c : ranges) {
            const int g = M::ChallengeGoalFor(c.type, 1000, 20, r);
            EXPECT_GE(g, c.lo) << ZuChallengeTypeName(c.type);
            EXPECT_LE(g, c.hi) << ZuChallengeTypeName(c.type);
        }
    }
}

TEST(DailyChallengeRulesTest, LevelsAtTheirEdges) {
    // One level per 5 points, rounded down and capped at 10: 4 gives 0, 5 gives 1, 54 gives 10,
    // and 55, which would be 11, stays at 10.
    const std::pair<int, int> best[] = {{0, 0}, {4, 0}, {5, 1}, {54, 10}, {55, 10}, {9999, 10}};
    for (const auto& [score, level] : best)
        EXPECT_EQ(M::BestScoreUserLevelFor(score), level) << score;
    // The same shape with 50 plays per level: 49 is still level 0, 549 reaches 10, and 550 is held
    // there by the cap.
    const std::pair<int, int> plays[] = {{0, 0}, {49, 0}, {50, 1}, {549, 10}, {550, 10}};
    for (const auto& [count, level] : plays)
        EXPECT_EQ(M::PlayCountUserLevelFor(count), level) << count;
}

// These strings are the names of saved values, so a changed prefix or type name would lose the
// progress stored under the old key.
TEST(DailyChallengeRulesTest, KeysEndWithTheTypeName) {
    EXPECT_EQ(M::Key(M::strStatePrefix, T::ScoreDailyTotal), "daily_c_stScoreDailyTotal");
    EXPECT_EQ(M::Key(M::strGoalPrefix, T::PortalDailyTotal), "daily_c_glPortalDailyTotal");
}

TEST(ChallengeDateTest, LocalDatesRoundTripAtEveryOffset) {
    // The year 1 date is the hard case: with a positive offset its UTC instant falls before tick
    // zero, and it must still come back unchanged.
    const engine::DateTime dates[] = {engine::DateTime::FromCivil(2026, 3, 1),
                                      engine::DateTime::FromCivil(1999, 12, 31, 23, 59, 59),
                                      engine::DateTime::FromCivil(1, 1, 1)};
    for (int64_t offset : {0LL, 3600LL, -5LL * 3600, 13LL * 3600}) {
        for (const auto& d : dates) {
            const int64_t bin = ZuChallengeDate::EncodeLocal(d, offset);
            EXPECT_LT(bin, 0) << "the local kind sets the top bit";
            EXPECT_EQ(ZuChallengeDate::Decode(bin, offset), d) << d.ToIso() << " " << offset;
            // The store keeps the encoded date as decimal text, so the negative number has to
            // survive printing and parsing too.
            const auto parsed = ZuChallengeDate::ParseDecimal(std::to_string(bin));
            ASSERT_TRUE(parsed);
            EXPECT_EQ(*parsed, bin);
        }
    }
    // The ticks are those of the UTC instant.
    const int64_t bin =
        ZuChallengeDate::EncodeLocal(engine::DateTime::FromCivil(1970, 1, 1, 1), 3600);
    // 01:00 local time at an offset of one hour is 00:00 UTC, the Unix epoch. The mask removes the
    // top two bits, which hold the kind, and leaves the bare ticks.
    EXPECT_EQ(bin & 0x3FFFFFFFFFFFFFFFLL, ZuChallengeDate::UnixEpochTicks);
    // Trailing characters make the whole text invalid instead of yielding 12, and an empty text
    // gives no value.
    EXPECT_FALSE(ZuChallengeDate::ParseDecimal("12x"));
    EXPECT_FALSE(ZuChallengeDate::ParseDecimal(""));
}

TEST_F(DailyChallengeGame, DateDecidesWhenANewSetIsDue) {
    // No date has been saved yet, and a missing date counts as due.
    EXPECT_TRUE(Probe::ByDate(manager()));
    const auto today = ZuChallengeDate::Midnight(game->engine().clock().Now());
    // Shifts in seconds from today's midnight: a set saved today is kept, yesterday's is replaced,
    // and one dated tomorrow, as after the clock was set back, is kept as well.
    const std::pair<double, bool> cases[] = {{0.0, false}, {-86400.0, true}, {86400.0, false}};
    for (const auto& [shift, due] : cases) {
        store().SetString(M::strDate, std::to_string(ZuChallengeDate::EncodeLocal(
                                          today.AddSeconds(shift), manager().utcOffsetSeconds)));
        EXPECT_EQ(Probe::ByDate(manager()), due) << shift;
    }
}

TEST_F(DailyChallengeGame, SavedOrderIsParsedOrANewSetIsDue) {
    // A usable order is exactly two type numbers within range. One number, three numbers, 9, -1
    // and a letter each make a new set due. The valid case stands last because the checks after
    // the loop read the types it leaves in the manager.
    struct Case {
        const char* order;
        bool due;
    } cases[] = {{"", true},      {"3", true},    {"3,9", true}, {"a,1", true},
                 {"1,2,3", true}, {"3,-1", true}, {"3,0", false}};
    for (const auto& c : cases) {
        store().SetString(M::strTodayOrder, c.order);
        EXPECT_EQ(Probe::ByOrder(manager()), c.due) << c.order;
    }
    // The numbers are enum values and their order is the slot order: "3,0" puts ContinueDailyTotal
    // first and ScoreDailyTotal second.
    EXPECT_EQ(manager().arrTodayChallengeType[0], T::ContinueDailyTotal);
    EXPECT_EQ(manager().arrTodayChallengeType[1], T::ScoreDailyTotal);
}

TEST_F(DailyChallengeGame, ANewSetPicksTwoTypesAndSavesEverything) {
    Probe::Create(manager());
    const T a = manager().arrTodayChallengeType[0], b = manager().arrTodayChallengeType[1];
    EXPECT_NE(a, b);
    int ongoing = 0;
    for (int t = 0; t < 6; ++t) {
        const auto type = static_cast<T>(t);
        const bool today = type == a || type == b;
        EXPECT_EQ(manager().GetChallengeState(type),
                  today ? ZuChallengeState::Ongoing : ZuChallengeState::None);
        // The default 99 is neither expected value, so a key that was never written fails. All six
        // types are saved, the four unpicked ones as -1, not just today's two.
        EXPECT_EQ(store().GetInt(M::Key(M::strStatePrefix, type), 99), today ? 0 : -1);
        ongoing += today;
    }
    EXPECT_EQ(ongoing, 2);
    EXPECT_EQ(store().GetString(M::strTodayOrder),
              std::to_string(static_cast<int>(a)) + "," + std::to_string(static_cast<int>(b)));
    // A new player's levels are 0, and the default -1 tells a saved 0 from a missing key.
    EXPECT_EQ(store().GetInt(M::strBestScoreUserLevel, -1), 0);
    EXPECT_EQ(store().GetInt(M::strPlayCountUserLevel, -1), 0);
    EXPECT_EQ(store().GetInt(M::Key(M::strOngoingPrefix, a), -1), 0);
    // Creating a set also saves today's date and a valid order, so neither check asks for another
    // set straight away.
    EXPECT_FALSE(Probe::ByDate(manager()));
    EXPECT_FALSE(Probe::ByOrder(manager()));
    // What was saved loads back.
    const int goal = manager().GetChallengeGoalValue(a);
    Probe::Load(manager());
    EXPECT_EQ(manager().GetChallengeGoalValue(a), goal);
    EXPECT_EQ(manager().GetChallengeState(b), ZuChallengeState::Ongoing);
}

TEST_F(DailyChallengeGame, TheScreenPaysAFinishedChallengeOnce) {
    // Seeds a half-finished day: the first slot stands at 1 of 4 and is ongoing (state 0), the
    // second has already been paid (state 2).
    store().SetString(M::strTodayOrder, "3,0");
    store().SetInt(M::Key(M::strGoalPrefix, T::ContinueDailyTotal), 4);
    store().SetInt(M::Key(M::strOngoingPrefix, T::ContinueDailyTotal), 1);
    store().SetInt(M::Key(M::strStatePrefix, T::ContinueDailyTotal), 0);
    store().SetInt(M::Key(M::strStatePrefix, T::ScoreDailyTotal), 2);
    // This call is needed for its effect as well as its answer: it sets today's types from the
    // order before the goals are loaded and the screen is built.
    ASSERT_FALSE(Probe::ByOrder(manager()));
    Probe::Load(manager());
    // The switched-off feature leaves the panel out of the normal game, so the test adds the
    // prefab under the UI container and calls Create itself.
    engine::GameObject* panelObj = game->engine().resources().Instantiate(
        "Prefabs/UI/Daily Challenge Panel", &ZuUIContainer::Instance->gameObject());
    ASSERT_NE(panelObj, nullptr);
    ASSERT_NE(ZuUIDailyChallengePanel::Instance, nullptr);
    ZuUIDailyChallengePanel::Instance->Create();
    auto& c = *ZuUIDailyChallengeContentContainer::Instance;
    auto& item0 = *c.arrContentItem[0];
    auto& item1 = *c.arrContentItem[1];
    EXPECT_EQ(item0.challengeType, T::ContinueDailyTotal);
    EXPECT_EQ(item0.challengeProgress->ongoingValueText->text(), "1 / ");
    EXPECT_EQ(item0.challengeProgress->targetValueText->text(), "4");
    // The bar shows progress divided by goal: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(item0.challengeProgress->barImg->fillAmount, 0.25f);
    EXPECT_EQ(item0.descText->text(), ZuGameManager::Instance->platform().localization->Get(
                                          "Daily Challenge ContinueDailyTotal"));
    // Loaded as End: locked, white texts, a green bar.
    EXPECT_EQ(item1.challengeState, ZuChallengeState::End);
    EXPECT_TRUE(item1.rewardBtn->fgObj->activeSelf());
    EXPECT_EQ(item1.challengeProgress->barImg->color,
              glm::vec4(0.0f, 160 / 255.0f, 32 / 255.0f, 1));

    const int coins = ZuDataManager::Instance->GetCurrCoin();
    item0.rewardBtn->OnClick();  // still ongoing
    EXPECT_EQ(ZuDataManager::Instance->GetCurrCoin(), coins);
    // Success reaches the item already on screen: the lock goes away and the progress text jumps
    // from 1 to the full goal of 4.
    Probe::Success(manager(), T::ContinueDailyTotal);
    EXPECT_FALSE(item0.rewardBtn->fgObj->activeSelf());
    EXPECT_EQ(item0.challengeProgress->ongoingValueText->text(), "4 / ");
    item0.rewardBtn->OnClick();
    // The first click pays 100 coins and moves the state to End, so the second finds nothing left
    // to pay.
    item0.rewardBtn->OnClick();
    EXPECT_EQ(ZuDataManager::Instance->GetCurrCoin(), coins + 100);
    EXPECT_EQ(manager().GetChallengeState(T::ContinueDailyTotal), ZuChallengeState::End);
    EXPECT_EQ(store().GetInt(M::Key(M::strStatePrefix, T::ContinueDailyTotal)), 2);

    // A type not on the screen only warns.
    std::string warned;
    // The sink writes to a local string by reference, so it has to be detached before that string
    // goes out of scope.
    const int sink = game->engine().log().Attach([&](engine::LogLevel l, std::string_view m) {
        if (l == engine::LogLevel::Warning)
            warned = std::string(m);
    });
    c.SetChallengeState(T::StepDailyTotal, ZuChallengeState::Success);
    game->engine().log().Detach(sink);
    EXPECT_EQ(warned, "StepDailyTotal is not included.");

    // The clock to midnight: at 22:15:30 it reads 01:44:29.
    ZuUIDailyChallengePanel::Instance->Show();
    game->RunSeconds(0.3);
    // Only hours and minutes are compared, because the clock has run on since the start and the
    // seconds depend on how long the steps above took.
    EXPECT_EQ(ZuUIDailyChallengePanel::Instance->nextContainer->timeText->text().substr(0, 6),
              "01:44:");
}

TEST(ChallengeClockTest, CountsDownToMidnight) {
    // The countdown runs to 23:59:59, not to 24:00:00, so the last second of the day reads zero
    // and midnight itself reads 23:59:59.
    const std::pair<engine::DateTime, const char*> cases[] = {
        {engine::DateTime::FromCivil(2026, 3, 1, 22, 15, 30), "01:44:29"},
        {engine::DateTime::FromCivil(2026, 3, 1, 23, 59, 59), "00:00:00"},
        {engine::DateTime::FromCivil(2026, 3, 1, 0, 0, 0), "23:59:59"}};
    for (const auto& [now, text] : cases) {
        char buf[10];
        // The returned length bounds the text, so the comparison does not depend on a terminator
        // in the buffer.
        const size_t n = ZuUIDailyChallengeNextContainer::FormatUntilMidnight(now, buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n), text);
    }
}

// With the feature switched off a whole game, home to play to result and home again, makes no
// challenge and writes no "daily_c_" key.
TEST(DailyChallengeDormantTest, ANormalRunWritesNoChallengeKey) {
    GameHarness g(GameHarness::Options{});
    ZuGameManager* gm = nullptr;
    ASSERT_TRUE(g.RunUntil(ZuGameState::Home));
    gm = ZuGameManager::Instance;
    // Each state is started by hand and then awaited, so the run passes through the places where
    // the game saves.
    gm->StartHomeEndState();
    ASSERT_TRUE(g.RunUntil(ZuGameState::Play));
    g.RunSeconds(3.0);
    ZuDataManager::Instance->AddCurrentScore(10, ZuScoreReason::Wall);
    gm->StartPlayDeadBeginState();
    gm->StartPlayEndState();
    ASSERT_TRUE(g.RunUntil(ZuGameState::Result));
    gm->SetNextGameState(ZuGameState::HomeBegin);
    gm->StartResultEndState();
    ASSERT_TRUE(g.RunUntil(ZuGameState::Home));
    g.RunSeconds(1.0);
    // Without at least one save event the loop below would check nothing and pass.
    EXPECT_GE(g.Events("save").size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix, not for the text anywhere in the key.
    for (const auto& e : g.Events("save"))
        EXPECT_NE(e.value("key", "").rfind("daily_c_", 0), 0u) << e.dump();
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(ZuDailyChallengeManager::Instance->GetChallengeState(static_cast<T>(t)),
                  ZuChallengeState::None);
    EXPECT_EQ(ZuUIDailyChallengePanel::Instance, nullptr);
    EXPECT_EQ(ZuUIBtmMenuContainer::Instance->dailyChallengeBtn, nullptr);
}

}  // namespace

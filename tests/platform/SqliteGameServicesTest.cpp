// The local game service's boards: ranks by best score with ties in time order, the weekly
// scope by the week from Sunday 00:00, sign-in by setting, persistence and imports.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "platform/gameservices/LeaderboardWeek.h"
#include "platform/gameservices/ScoreImportFile.h"
#include "platform/gameservices/sqlite/SqliteGameServices.h"
#include "support/TempDir.h"

namespace {
using engine::DateTime;
using platform::LeaderboardTimeScope;

// The parse result is dereferenced without a check, so pass well-formed ISO text only.
DateTime At(const char* iso) {
    return *DateTime::Parse(iso);
}

// Each row asks three things of one moment: its weekday, the start of its week and the length of
// that week. "Across a year" shows the arithmetic: 2027-01-01 is a Friday, weekday 5, so going
// back five days lands on 2026-12-27 in the old year.
TEST(LeaderboardWeekTest, WeeksRunFromSundayMidnight) {
    const struct {
        const char* name;
        const char* when;
        // Counted from 0 for Sunday to 6 for Saturday, which is also the number of whole days back
        // to the week's start.
        int weekday;
        const char* start;
    } kCases[] = {
        {"Sunday midnight starts a week", "2026-03-01T00:00:00", 0, "2026-03-01T00:00:00"},
        {"Wednesday noon", "2026-03-04T12:30:00", 3, "2026-03-01T00:00:00"},
        {"Saturday's last second", "2026-03-07T23:59:59", 6, "2026-03-01T00:00:00"},
        {"the next Sunday", "2026-03-08T00:00:00", 0, "2026-03-08T00:00:00"},
        {"across a year", "2027-01-01T08:00:00", 5, "2026-12-27T00:00:00"},
        {"before 1970", "1969-12-31T23:00:00", 3, "1969-12-28T00:00:00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::LeaderboardWeek::Weekday(At(c.when)), c.weekday);
        // Comparing ISO text makes a failure print two readable dates.
        EXPECT_EQ(platform::LeaderboardWeek::StartOf(At(c.when)).ToIso(), At(c.start).ToIso());
        // The end is exclusive: exactly 604800 seconds after the start, which is the next Sunday's
        // 00:00. That moment already belongs to the following week, as the "next Sunday" row
        // shows.
        EXPECT_EQ(platform::LeaderboardWeek::EndOf(At(c.when)).SecondsSince(At(c.start)),
                  7 * 86400.0);
    }
}

// Each test gets its own directory and engine, so no scores leak from one test to another. Within
// a test, Open can be called again to read what an earlier service left on disk.
class SqliteGameServicesTest : public ::testing::Test {
  protected:
    // The database path is fixed, so a second call finds the first one's data. A failure is noted
    // with EXPECT and not ASSERT because ASSERT needs a function that returns void; the caller
    // then receives null.
    std::unique_ptr<platform::SqliteGameServices> Open(bool signIn = true) {
        platform::SqliteGameServicesOptions o;
        o.databasePath = dir.File("GameServices.sqlite");
        o.signInSucceeds = signIn;
        o.localPlayerAlias = "Me";
        // The ids the service accepts. Tests that need a refusal use names outside these two
        // lists, such as "elsewhere" or "a.unknown".
        o.leaderboardIds = {"board"};
        o.achievementIds = {"a.one", "a.two"};
        std::string error;
        auto s = platform::SqliteGameServices::Open(engine, o, nullptr, &error);
        EXPECT_NE(s, nullptr) << error;
        return s;
    }
    // A failed ASSERT here leaves this helper only; the calling test carries on.
    void Import(platform::SqliteGameServices& s, std::vector<platform::ImportedScore> scores) {
        std::string error;
        ASSERT_TRUE(s.Import(scores, &error)) << error;
    }
    // Builds a row for "board" whose alias follows from the id, so "a" is listed as "Alias a".
    platform::ImportedScore Other(const char* id, int64_t value, const char* when) {
        return {"board", id, std::string("Alias ") + id, value, At(when), 1};
    }
    // Callbacks are delivered by a tick, so tests call this between a request and the check of its
    // answer.
    void Frame() { engine.TickHeadless(); }

    // Members are destroyed in reverse order, so the engine goes before the directory.
    platform::test::TempDir dir;
    engine::Engine engine;
};

// Player a counts with 300, not the later 100. Three players share 200 and are ordered by when
// they scored: b at 09:00, local:x at 10:30, c at 12:00. Neither import order nor id decides the
// tie.
TEST_F(SqliteGameServicesTest, RanksPlayersByTheirBestWithTiesInTimeOrder) {
    auto s = Open();
    Import(*s, {Other("a", 300, "2026-03-02T10:00:00"), Other("a", 100, "2026-03-02T11:00:00"),
                Other("b", 200, "2026-03-02T09:00:00"), Other("c", 200, "2026-03-02T12:00:00"),
                Other("d", 50, "2026-03-02T08:00:00")});
    const std::string me = "local:x";
    std::string error;
    ASSERT_TRUE(s->StoreScore("board", me, 200, At("2026-03-02T10:30:00"), &error)) << error;
    const DateTime now = At("2026-03-03T00:00:00");
    const struct {
        const char* player;
        int64_t rank;
    } kRanks[] = {{"a", 1}, {"b", 2}, {"local:x", 3}, {"c", 4}, {"d", 5}};
    for (const auto& r : kRanks) {
        SCOPED_TRACE(r.player);
        EXPECT_EQ(s->RankOf("board", r.player, LeaderboardTimeScope::AllTime, now), r.rank);
    }
    // A player without a score has no rank at all, which differs from a rank of 0.
    EXPECT_EQ(s->RankOf("board", "nobody", LeaderboardTimeScope::AllTime, now), std::nullopt);
    // Five imported rows and one stored score make six; a's weaker 100 is among them.
    EXPECT_EQ(s->ScoreCount("board"), 6) << "every report is kept, not only the bests";

    // QueryScores answers directly and takes the present time as an argument, so no sign-in or
    // frame is needed. The limit of 3 cuts the five players down to a, b and local:x.
    const auto top = s->QueryScores({"board", {}, LeaderboardTimeScope::AllTime, 3}, now);
    ASSERT_TRUE(top.scores);
    ASSERT_EQ(top.scores->size(), 3u);
    EXPECT_EQ((*top.scores)[0].player.alias, "Alias a");
    EXPECT_EQ((*top.scores)[0].value, 300);
    EXPECT_EQ((*top.scores)[1].player.id, "b");
    // Tied players get distinct ranks: this entry has the same value as the one above it, yet is 3
    // and not a shared 2.
    EXPECT_EQ((*top.scores)[2].rank, 3);
}

TEST_F(SqliteGameServicesTest, TheWeeklyScopeCountsOnlyThisWeeksBests) {
    auto s = Open();
    Import(*s, {Other("old", 900, "2026-02-28T23:59:59"),  // Saturday: last week
                Other("new", 100, "2026-03-01T00:00:00"),  // Sunday 00:00: this week
                Other("old", 80, "2026-03-04T10:00:00")});
    // A Thursday, so the week in question runs from 1 March 00:00 up to 8 March 00:00.
    const DateTime now = At("2026-03-05T12:00:00");
    const auto week = s->QueryScores({"board", {}, LeaderboardTimeScope::Week, 10}, now);
    ASSERT_TRUE(week.scores);
    ASSERT_EQ(week.scores->size(), 2u);
    EXPECT_EQ((*week.scores)[0].player.id, "new");
    EXPECT_EQ((*week.scores)[1].value, 80) << "the week's best, not the all-time one";
    // The two scopes order the same players differently: over all time old's 900 beats new's 100,
    // while this week old has only 80 and falls behind.
    EXPECT_EQ(s->RankOf("board", "old", LeaderboardTimeScope::AllTime, now), 1);
    EXPECT_EQ(s->RankOf("board", "old", LeaderboardTimeScope::Week, now), 2);
    // A week later the board's week is empty again.
    const auto next =
        s->QueryScores({"board", {}, LeaderboardTimeScope::Week, 10}, At("2026-03-08T00:00:00"));
    // An empty week is a successful answer holding an empty list. A failed load has no list at
    // all, so the two must be told apart before reading the size.
    ASSERT_TRUE(next.scores);
    EXPECT_TRUE(next.scores->empty());
    EXPECT_FALSE(next.localPlayerScore);
}

TEST_F(SqliteGameServicesTest, ReportsComeBackWithTheLocalEntryAfterAFrame) {
    auto s = Open();
    bool signedIn = false;
    // The callback writes to a local by reference, so a frame has to deliver it while that local
    // is still alive.
    s->Authenticate([&](bool ok, const std::string&) { signedIn = ok; });
    EXPECT_FALSE(signedIn) << "answers come later, never inside the call";
    Frame();
    ASSERT_TRUE(signedIn);
    const std::string me = s->LocalPlayer().id;
    // rfind with position 0 matches only at the beginning, so a result of 0 means the id starts
    // with the prefix.
    EXPECT_EQ(me.rfind(platform::ScoreImportFile::kLocalPlayerPrefix, 0), 0u);

    bool reported = false;
    s->ReportScore("board", 120, engine.clock().Now(), [&](bool ok, const std::string& e) {
        reported = ok;
        EXPECT_EQ(e, "");
    });
    Frame();
    EXPECT_TRUE(reported);
    std::optional<platform::LeaderboardLoadResult> loaded;
    s->LoadScores({"board", {}, LeaderboardTimeScope::Week, 1},
                  [&](const platform::LeaderboardLoadResult& r) { loaded = r; });
    Frame();
    ASSERT_TRUE(loaded && loaded->localPlayerScore);
    EXPECT_EQ(loaded->localPlayerScore->value, 120);
    EXPECT_EQ(loaded->localPlayerScore->rank, 1);
    EXPECT_EQ(loaded->localPlayerScore->player.alias, "Me");

    bool failed = false;
    // The flag needs both a refusal and a non-empty message. It starts false, so a callback that
    // never came would fail the test too.
    s->ReportScore("elsewhere", 5, engine.clock().Now(),
                   [&](bool ok, const std::string& e) { failed = !ok && !e.empty(); });
    Frame();
    EXPECT_TRUE(failed) << "an unknown board is refused";

    // The same player and scores after reopening.
    s.reset();
    // The first service is destroyed before this one opens the same file. Finding the rank under
    // the id saved earlier shows that the score was on disk; no sign-in happens in between.
    auto again = Open();
    EXPECT_EQ(again->RankOf("board", me, LeaderboardTimeScope::AllTime, engine.clock().Now()), 1);
}

TEST_F(SqliteGameServicesTest, ASignInRefusedBySettingLeavesTheServiceUnavailable) {
    auto s = Open(false);
    std::string why;
    // Kept apart from the result, because the checks inside the callback prove nothing if it is
    // never called.
    bool answered = false;
    s->Authenticate([&](bool ok, const std::string& e) {
        answered = true;
        EXPECT_FALSE(ok);
        why = e;
    });
    Frame();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(s->IsAvailable());
    EXPECT_EQ(s->LocalPlayer().id, "");
    // Starts true so that only a delivered refusal can turn it false.
    bool reportOk = true;
    s->ReportScore("board", 10, engine.clock().Now(),
                   [&](bool ok, const std::string&) { reportOk = ok; });
    Frame();
    EXPECT_FALSE(reportOk);
}

TEST_F(SqliteGameServicesTest, SignOutEndsTheSession) {
    auto s = Open();
    // An empty callback is accepted when the caller has no use for the answer.
    s->Authenticate({});
    Frame();
    ASSERT_TRUE(s->IsSignedIn());
    bool done = false;
    s->SignOut([&](bool ok, const std::string&) { done = ok; });
    Frame();
    EXPECT_TRUE(done);
    EXPECT_FALSE(s->IsSignedIn());
    std::optional<platform::LeaderboardLoadResult> loaded;
    s->LoadScores({"board"}, [&](const platform::LeaderboardLoadResult& r) { loaded = r; });
    Frame();
    // Two levels to tell apart: the outer optional says the callback ran, the inner one says
    // whether the load brought a list.
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->scores) << "a signed-out load fails";
}

TEST_F(SqliteGameServicesTest, AchievementsKeepTheirBestProgressAndTheServicesList) {
    auto s = Open();
    s->Authenticate({});
    Frame();
    // An id outside the configured list yields nothing to report on.
    EXPECT_FALSE(s->CreateAchievement("a.unknown"));
    // Completion follows from the percentage: the completed field is passed as false here, yet the
    // achievement is listed as completed below.
    s->ReportAchievement({"a.two", false, 100.0}, {});
    s->ReportAchievement({"a.two", false, 30.0}, {});  // progress never goes back
    s->ReportAchievement({"a.unknown", false, 100.0}, {});
    std::optional<std::vector<platform::Achievement>> list;
    s->LoadAchievements([&](const auto& l) { list = l; });
    Frame();
    ASSERT_TRUE(list);
    // The list follows the configured ids and their order, not the reports: a.one appears although
    // nothing was reported for it, and the report for a.unknown adds no entry.
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].id, "a.one");
    EXPECT_FALSE((*list)[0].completed);
    EXPECT_EQ((*list)[1].id, "a.two");
    EXPECT_TRUE((*list)[1].completed);
    EXPECT_EQ((*list)[1].percentComplete, 100.0);
}

// The browser build copies the data folder to lasting storage when told of a write: every
// stored score and achievement tells, and nothing that stored nothing does.
TEST_F(SqliteGameServicesTest, TheWriteListenerHearsOfEveryStoredReport) {
    auto s = Open();
    s->Authenticate({});
    Frame();
    // The listener is attached after sign-in has finished, so the counts cover the reports alone.
    int writes = 0;
    s->SetWriteListener([&writes] { ++writes; });
    const struct {
        const char* name;
        std::function<void(platform::SqliteGameServices&)> call;
        // How many times the listener must hear of the call; 0 for the ids the service refuses.
        int told;
    } cases[] = {
        {"a score", [this](auto& g) { g.ReportScore("board", 5, engine.clock().Now(), {}); }, 1},
        {"an achievement",
         [](auto& g) {
             g.ReportAchievement({"a.one", false, 50.0}, {});
         },
         1},
        {"a score for no board",
         [this](auto& g) { g.ReportScore("nope", 5, engine.clock().Now(), {}); }, 0},
        {"an unknown achievement",
         [](auto& g) {
             g.ReportAchievement({"a.x", false, 9.0}, {});
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writes = 0;
        c.call(*s);
        // The count is read after a frame, so a notification counts whether it comes inside the
        // call or with the tick.
        Frame();
        EXPECT_EQ(writes, c.told);
    }
}

TEST_F(SqliteGameServicesTest, NoFileIsHeldOpenBetweenCalls) {
    auto s = Open();
    std::string error;
    ASSERT_TRUE(s->StoreScore("board", "local:x", 5, At("2026-03-02T10:00:00"), &error));
    // Moving the data directory's file away under a running service loses nothing later.
    std::filesystem::rename(dir.File("GameServices.sqlite"), dir.File("moved.sqlite"));
    // With the file renamed, this call finds nothing at the path and creates a new database. A
    // handle kept open would, on POSIX systems, follow the renamed file, and the count would be 2
    // instead of 1.
    ASSERT_TRUE(s->StoreScore("board", "local:x", 6, At("2026-03-02T10:00:00"), &error));
    EXPECT_EQ(s->ScoreCount("board"), 1) << "a fresh file was opened for the second call";
}

// Text that looks like SQL is stored as it stands.
TEST_F(SqliteGameServicesTest, NamesAreDataNotSql) {
    auto s = Open();
    // The quote and bracket would end a string literal and start a second statement if the alias
    // were pasted into the SQL text. The checks below want the same alias back and the table still
    // readable.
    const std::string alias = "Robert'); DROP TABLE scores;--";
    Import(*s, {{"board", "evil", alias, 10, At("2026-03-02T10:00:00"), 1}});
    const auto top =
        s->QueryScores({"board", {}, LeaderboardTimeScope::AllTime, 5}, At("2026-03-03T00:00:00"));
    ASSERT_TRUE(top.scores);
    ASSERT_EQ(top.scores->size(), 1u);
    EXPECT_EQ((*top.scores)[0].player.alias, alias);
    EXPECT_EQ(s->ScoreCount("board"), 1);
}

// A damaged database is checked at start, kept aside and replaced by a fresh one that works,
// with a clear error; before, every later score was lost on every launch.
TEST_F(SqliteGameServicesTest, ADamagedDatabaseIsKeptAsideAndAFreshOneWorks) {
    const struct {
        const char* name;
        // Called with the path of a database that no service has open any more.
        std::function<void(const std::string& file)> damage;
    } kCases[] = {
        {"truncated",
         [](const std::string& f) {
             // The first half keeps a valid header, but the pages after the cut are gone, so a
             // check of the header alone would miss the damage.
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
        {"a b-tree page's type byte flipped",
         [](const std::string& f) {
             std::string bytes = platform::test::TempDir::Read(f);
             // With 4096-byte pages this is the first byte of the second page, where SQLite keeps
             // a b-tree page's type. The XOR turns, for example, 0x0d into 0x72, which is no valid
             // type, while the file's header and size stay right.
             bytes[4096] = static_cast<char>(bytes[4096] ^ 0x7f);
             platform::test::TempDir::Write(f, bytes);
         }},
        {"not a database",
         [](const std::string& f) { platform::test::TempDir::Write(f, std::string(8192, 'x')); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File("GameServices.sqlite");
        std::error_code ec;
        // Clears what the previous case left behind. The error code overload keeps a missing file,
        // as in the first case, from throwing.
        for (const std::string& p : {file, file + ".corrupt"})
            std::filesystem::remove(p, ec);
        {
            // The inner scope destroys this service before the file is damaged, so nothing it
            // still had to do can touch the file afterwards.
            auto s = Open();
            std::vector<platform::ImportedScore> many;
            // Enough rows to spread the database over many pages, so that halving the file and
            // changing its second page both hit stored data.
            for (int i = 0; i < 2000; ++i)
                many.push_back({"board", "p" + std::to_string(i), "Alias", i,
                                At("2026-03-02T10:00:00"), i + 1});
            Import(*s, many);
        }
        c.damage(file);
        std::vector<std::string> errors;
        // Attached before the reopening because the damage is reported during Open. Lower log
        // levels are ignored, so ordinary messages do not disturb the count.
        const int sink = engine.log().Attach([&errors](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Error)
                errors.emplace_back(m);
        });
        auto s = Open();
        // The sink writes to a local vector by reference, so it must be gone before that vector
        // is. Detaching here also limits the count to what Open itself logged.
        engine.log().Detach(sink);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(std::filesystem::exists(file + ".corrupt"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("is damaged"), std::string::npos) << errors[0];
        // The message has to name the file set aside, so that whoever reads the log can find the
        // old data.
        EXPECT_NE(errors[0].find(file + ".corrupt"), std::string::npos) << errors[0];
        std::string error;
        ASSERT_TRUE(s->StoreScore("board", "local:x", 5, At("2026-03-02T10:00:00"), &error))
            << error;
        // One, not 2001: the replacement starts empty, and the imported rows stay in the file set
        // aside.
        EXPECT_EQ(s->ScoreCount("board"), 1);
        EXPECT_EQ(
            s->RankOf("board", "local:x", LeaderboardTimeScope::AllTime, At("2026-03-03T00:00:00")),
            1);
    }
}

// The table of every score is bounded: the oldest go, the bests (and so the ranks) stay.
TEST_F(SqliteGameServicesTest, TheScoresTableKeepsOnlyTheNewest) {
    platform::SqliteGameServicesOptions o;
    o.databasePath = dir.File("GameServices.sqlite");
    o.leaderboardIds = {"board"};
    // The fixture's Open leaves this limit at its default, so the test fills in the options
    // itself.
    o.maxScoresPerBoard = 3;
    std::string error;
    auto s = platform::SqliteGameServices::Open(engine, o, nullptr, &error);
    ASSERT_NE(s, nullptr) << error;
    // The best score is stored first and is therefore among the first to be dropped. Its rank must
    // then come from a separately kept best.
    for (int64_t v : {900, 10, 20, 30, 40})
        ASSERT_TRUE(s->StoreScore("board", "local:x", v, At("2026-03-02T10:00:00"), &error));
    Import(*s, {Other("a", 500, "2026-03-02T11:00:00"), Other("b", 950, "2026-03-02T11:00:00")});
    EXPECT_EQ(s->ScoreCount("board"), 3);
    const DateTime now = At("2026-03-03T00:00:00");
    // Seven reports leave three rows, but local:x still ranks with 900: behind b's 950 and ahead
    // of a's 500. Ranked by the remaining rows alone, its best would be at most 40 and it would
    // come last.
    EXPECT_EQ(s->RankOf("board", "local:x", LeaderboardTimeScope::AllTime, now), 2);
    EXPECT_EQ(s->RankOf("board", "a", LeaderboardTimeScope::AllTime, now), 3);
}

}  // namespace

namespace {

std::string Text(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root ? root->Find(path) : nullptr;
    auto* label = o ? o->GetComponent<engine::TextLabel>() : nullptr;
    return label ? label->text() : "<none>";
}

// The local service with the game's templates, signed in, and real time to run.
class GameServicesScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to be set before the engine is built from this config, which is why the engine is
        // held by pointer and created here.
        config.assetsRoot = QB_TEST_ASSETS_DIR;
        e = std::make_unique<engine::Engine>(config);
        // Board and achievement ids are left at their defaults, under which "board" and "a.first"
        // are accepted.
        platform::SqliteGameServicesOptions o;
        o.databasePath = dir.File("GameServices.sqlite");
        o.localPlayerAlias = "Me";
        std::string error;
        s = platform::SqliteGameServices::Open(*e, o, nullptr, &error);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the service without checking it.
        ASSERT_NE(s, nullptr) << error;
        s->Authenticate({});
        // Delivers the sign-in before the test body starts.
        e->TickHeadless();
    }
    void Report(const char* id, double percent) {
        platform::Achievement a{id};
        a.percentComplete = percent;
        s->ReportAchievement(a, {});
    }
    // Advances in steps of 0.05 seconds, so RunReal(0.3) makes six ticks. The small margin keeps
    // rounding in the summed steps from adding one more.
    void RunReal(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05)
            e->Tick(0.05);
    }
    // The id of the achievement on display, or an empty string when there is none.
    const std::string& Shown() { return s->screens().noticeShown(); }

    platform::test::TempDir dir;
    engine::EngineConfig config;
    std::unique_ptr<engine::Engine> e;
    // Declared after the engine so that it is destroyed first; it was opened with a reference to
    // that engine.
    std::unique_ptr<platform::SqliteGameServices> s;
};

TEST_F(GameServicesScreensTest, TheLeaderboardScreenListsTheTopAndTheOwnEntryAndCloses) {
    std::string error;
    const DateTime now = e->clock().Now();
    ASSERT_TRUE(s->Import({{"board", "p:a", "Ada", 12345, now, 1}}, &error)) << error;
    s->ReportScore("board", 99, now, {});
    int closed = 0;
    // No frame runs between the report and this call, yet the new score must be listed: it is
    // already stored when ReportScore returns, and the screen is filled at once.
    s->ShowLeaderboard("board", LeaderboardTimeScope::AllTime, [&] { ++closed; });
    engine::GameObject* screen = e->Find("Game Services Leaderboard");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Text(screen, "Rows/Row 0/Name"), "Ada");
    EXPECT_EQ(Text(screen, "Rows/Row 0/Score"), "12,345");
    EXPECT_EQ(Text(screen, "Rows/Row 1/Name"), "Me");
    // Two entries leave the template's third row over; it is hidden, not removed.
    EXPECT_FALSE(screen->Find("Rows/Row 2")->activeSelf());
    EXPECT_EQ(Text(screen, "Own/Rank"), "2");
    // Calls the button's handler directly, without simulating a touch. The closing callback comes
    // inside the click, while the screen's object is gone only after the next tick.
    screen->Find("Close Btn")->GetComponent<engine::Button>()->onClick();
    EXPECT_EQ(closed, 1);
    e->TickHeadless();
    EXPECT_EQ(e->Find("Game Services Leaderboard"), nullptr);

    s->ShowAchievements({});
    engine::GameObject* achievements = e->Find("Game Services Achievements");
    ASSERT_NE(achievements, nullptr);
    EXPECT_FALSE(achievements->Find("Rows/Row 0")->activeSelf()) << "nothing reported yet";
}

// A completed achievement shows the service's notice at the top, once: a report of one already
// complete, or of progress below 100, shows none. Several at once follow each other, each for
// its seconds of real time, and the strip goes when the last has been shown.
TEST_F(GameServicesScreensTest, EachFirstCompletionShowsItsNoticeInTurn) {
    Report("a.first", 50.0);
    EXPECT_EQ(Shown(), "") << "progress alone shows nothing";
    // No tick separates these reports. The first completion is shown at once, the second waits
    // behind it, and the repeated one joins no queue.
    Report("a.first", 100.0);
    Report("a.second", 100.0);
    Report("a.first", 100.0);  // already complete: no second notice
    engine::GameObject* notice = e->Find("Game Services Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(Shown(), "a.first");
    EXPECT_EQ(Text(notice, "Title"), "GameServices/Achievement Unlocked") << "no texts: the term";
    EXPECT_EQ(Text(notice, "Name"), "a.first");

    // The extra 0.2 seconds carry the clock past the change in 0.05 steps, without coming near the
    // end of the following notice.
    RunReal(platform::GameServicesScreens::kNoticeSeconds + 0.2);
    EXPECT_EQ(Shown(), "a.second");
    EXPECT_EQ(Text(notice, "Name"), "a.second");
    RunReal(platform::GameServicesScreens::kNoticeSeconds + 0.2);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(notice->activeSelf());

    // A later completion reuses the strip; a full-screen ad opening over it sends it away.
    bool adOpen = false;
    // The service asks this function again as time runs, so changing the captured flag is enough
    // to open or close the pretended ad.
    s->screens().SetNoticeHold([&adOpen] { return adOpen; });
    Report("a.third", 100.0);
    EXPECT_EQ(e->Find("Game Services Notice"), notice);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(Text(notice, "Name"), "a.third");
    adOpen = true;
    // The visible notice is dropped, not paused: afterwards nothing is on display, even though its
    // seconds had not run out.
    RunReal(0.3);
    EXPECT_FALSE(notice->activeSelf()) << "nothing covers the ad's close button";
    EXPECT_EQ(Shown(), "");
}

// Completions while an ad is open wait for it to close, then show in full.
TEST_F(GameServicesScreensTest, NoticesWaitForAFullScreenAdToClose) {
    bool adOpen = true;
    // Set before the report, so the notice is held back from the start instead of being sent away
    // after showing.
    s->screens().SetNoticeHold([&adOpen] { return adOpen; });
    Report("a.first", 100.0);
    RunReal(5.0);
    EXPECT_EQ(Shown(), "") << "held while the ad is open";
    adOpen = false;
    RunReal(0.15);
    EXPECT_EQ(Shown(), "a.first");
    // These waits bracket the display time: still visible after 2.5 more seconds, gone one second
    // later. A different kNoticeSeconds may need new numbers here.
    RunReal(2.5);
    EXPECT_EQ(Shown(), "a.first") << "shown its full time after the wait";
    RunReal(1.0);
    EXPECT_EQ(Shown(), "") << "gone after its seconds";
}

}  // namespace

/*
 * Keeps leaderboards and achievements in a local SQLite database and answers the game through
 * callbacks. Open builds the object and Setup readies the file; after that, each operation holds a
 * Connection, which opens the database and prepares the shared statements when no outer one has
 * done so. A stored score goes, in one transaction, into a trimmed log, the player's all-time and
 * weekly bests, and a count of players per best value, from which ranks are summed. Database work
 * runs inside the call itself, and only its result travels through Post to the caller's
 * completion. Most operations require the sign-in state that Authenticate's posted callback sets.
 */
#include "platform/gameservices/sqlite/SqliteGameServices.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "engine/core/Engine.h"
#include "platform/gameservices/LeaderboardWeek.h"

namespace platform {

namespace {

// The period of a best score: all time, or the start of its week in device-clock micros.
constexpr int64_t kAllTime = INT64_MIN;

// Runs at each reopening of the file, hence IF NOT EXISTS throughout. scores is a log that gets
// trimmed; bests holds one row per board, period and player and outlives the trimming. best_counts
// is derived from bests: for each value, how many players have it as their best. The two must
// change together, or ranks drift from the lists. The bests_by_value index has the same order as
// the top-scores query.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, alias TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  id INTEGER PRIMARY KEY, board TEXT NOT NULL, player TEXT NOT NULL,
  value INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS scores_by_board ON scores(board, at);
CREATE TABLE IF NOT EXISTS bests(
  board TEXT NOT NULL, period INTEGER NOT NULL, player TEXT NOT NULL,
  value INTEGER NOT NULL, at INTEGER NOT NULL,
  PRIMARY KEY(board, period, player)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS bests_by_value ON bests(board, period, value DESC, at, player);
CREATE TABLE IF NOT EXISTS best_counts(
  board TEXT NOT NULL, period INTEGER NOT NULL, value INTEGER NOT NULL, players INTEGER NOT NULL,
  PRIMARY KEY(board, period, value)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS achievements(
  id TEXT PRIMARY KEY, percent REAL NOT NULL, completed INTEGER NOT NULL, at INTEGER NOT NULL);
)sql";

// Two dates in one week give the same start and so share a row in bests. Scores are filed under
// the week of their own date, while queries use the week of the current time, so a score dated
// last week does not appear on this week's board.
int64_t PeriodOf(LeaderboardTimeScope scope, engine::DateTime when) {
    return scope == LeaderboardTimeScope::Week ? LeaderboardWeek::StartOf(when).micros : kAllTime;
}

}  // namespace

// Opens no file; Setup does that and can fail, which is why Open wraps both.
SqliteGameServices::SqliteGameServices(engine::Engine& engine, SqliteGameServicesOptions options,
                                       const Localization* localization)
    : engine_(engine), options_(std::move(options)), screens_(engine, localization) {}

// Posted callbacks capture this, so those still pending are cancelled before the members go away.
SqliteGameServices::~SqliteGameServices() {
    engine_.routines().CancelAllInvokes(this);
    Close();
}

// The file is open only while a call works on it: between frames no descriptor is held, so
// the data directory can be backed up, moved or remounted read-only under a running game.
class SqliteGameServices::Connection {
  public:
    // Connect counts up even when it fails, and the destructor always counts down, so the depth
    // stays balanced whatever ok() says. The error text is copied here and can be read as long as
    // the object lives.
    explicit Connection(SqliteGameServices& s) : s_(s) { ok_ = s_.Connect(&error_); }
    ~Connection() { s_.Disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    SqliteGameServices& s_;
    bool ok_ = false;
    std::string error_;
};

// Only the outermost Connection closes the file. QueryScores holds one while RankOf takes another:
// the depth goes 1, 2, then back to 1, and the statements stay usable for the rest of QueryScores.
// With keepOpen the file stays open until the destructor.
void SqliteGameServices::Disconnect() {
    if (depth_ > 0)
        --depth_;
    if (depth_ == 0 && !options_.keepOpen)
        Close();
}

// The statements are emptied first because sqlite3_close refuses with SQLITE_BUSY while a prepared
// statement is outstanding. A new statement member belongs in this list as well as in Prepare's
// table. Closing twice is harmless, since sqlite3_close accepts null.
void SqliteGameServices::Close() {
    for (SqliteStatement* st :
         {&insertScore_, &upsertBest_, &bumpCount_, &upsertPlayer_, &selectTop_, &selectOwn_,
          &countAbove_, &countTiedBefore_, &selectAchievements_, &selectCompleted_,
          &upsertAchievement_, &countScores_, &trimScores_, &begin_, &commit_, &rollback_})
        *st = {};
    sqlite3_close(db_);
    db_ = nullptr;
}

// Returns null when Setup fails, with the reason in *error. The pointer is written without a
// check, so it must not be null.
std::unique_ptr<SqliteGameServices> SqliteGameServices::Open(engine::Engine& engine,
                                                             SqliteGameServicesOptions options,
                                                             const Localization* localization,
                                                             std::string* error) {
    std::unique_ptr<SqliteGameServices> s(
        new SqliteGameServices(engine, std::move(options), localization));
    if (!s->Setup(error))
        return nullptr;
    return s;
}

// Must be paired with Disconnect, also after a failure; Connection sees to that. Only the call
// that finds no open handle does the opening and preparing, nested ones return at once.
// SQLITE_OPEN_NOMUTEX leaves the handle without its own lock, so it must not be used from two
// threads at the same time.
bool SqliteGameServices::Connect(std::string* error) {
    ++depth_;
    if (db_)
        return true;
    const std::string path = options_.databasePath.string();
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = fmt::format("cannot open the game services database {}: {}", path,
                             db_ ? sqlite3_errmsg(db_) : "out of memory");
        // SQLite usually hands back a handle even when opening fails, so that the message can be
        // read, and that handle still has to be closed. It is null only when memory ran out.
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Waits up to 2000 ms for another process's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    return Prepare(error);
}

bool SqliteGameServices::Prepare(std::string* error) {
    const std::string path = options_.databasePath.string();
    // sqlite3_exec allocates this text, so it goes back through sqlite3_free. It can stay null on
    // failure, hence the fallback message.
    char* message = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = fmt::format("cannot set up the game services database {}: {}", path,
                             message ? message : "unknown error");
        sqlite3_free(message);
        return false;
    }
    // Pairs each member with its SQL, so that one loop compiles them all. The tables must exist by
    // now, since SQLite resolves names while preparing.
    struct {
        SqliteStatement* stmt;
        const char* sql;
    } const statements[] = {
        {&insertScore_, "INSERT INTO scores(board, player, value, at) VALUES(?1, ?2, ?3, ?4)"},
        {&upsertBest_,
         "INSERT INTO bests(board, period, player, value, at) VALUES(?1, ?2, ?3, ?4, ?5) "
         "ON CONFLICT(board, period, player) DO UPDATE SET value = excluded.value, "
         "at = excluded.at WHERE excluded.value > bests.value"},
        {&upsertPlayer_,
         "INSERT INTO players(id, alias) VALUES(?1, ?2) "
         "ON CONFLICT(id) DO UPDATE SET alias = excluded.alias WHERE alias <> excluded.alias"},
        {&selectTop_,
         "SELECT b.player, COALESCE(p.alias, ''), b.value, b.at FROM bests b "
         "LEFT JOIN players p ON p.id = b.player WHERE b.board = ?1 AND b.period = ?2 "
         "ORDER BY b.value DESC, b.at, b.player LIMIT ?3"},
        {&selectOwn_,
         "SELECT value, at FROM bests WHERE board = ?1 AND period = ?2 AND player = ?3"},
        // Players above a best, summed over distinct values rather than counted one by one.
        {&countAbove_,
         "SELECT COALESCE(SUM(players), 0) FROM best_counts "
         "WHERE board = ?1 AND period = ?2 AND value > ?3"},
        {&bumpCount_,
         "INSERT INTO best_counts(board, period, value, players) VALUES(?1, ?2, ?3, ?4) "
         "ON CONFLICT(board, period, value) DO UPDATE SET players = players + excluded.players"},
        {&countTiedBefore_,
         "SELECT COUNT(*) FROM bests WHERE board = ?1 AND period = ?2 AND value = ?3 "
         "AND (at < ?4 OR (at = ?4 AND player < ?5))"},
        {&selectAchievements_, "SELECT id, percent, completed FROM achievements ORDER BY id"},
        {&selectCompleted_, "SELECT completed FROM achievements WHERE id = ?1"},
        {&upsertAchievement_,
         "INSERT INTO achievements(id, percent, completed, at) VALUES(?1, ?2, ?3, ?4) "
         "ON CONFLICT(id) DO UPDATE SET percent = MAX(percent, excluded.percent), "
         "completed = MAX(completed, excluded.completed), at = excluded.at"},
        {&countScores_, "SELECT COUNT(*) FROM scores WHERE board = ?1"},
        {&trimScores_,
         "DELETE FROM scores WHERE board = ?1 AND id <= (SELECT id FROM scores WHERE board = ?1 "
         "ORDER BY id DESC LIMIT 1 OFFSET ?2)"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& s : statements) {
        *s.stmt = SqliteStatement(db_, s.sql);
        // IF NOT EXISTS accepts a table of the same name with other columns; such a mismatch shows
        // up here, as a statement that does not compile.
        if (!s.stmt->valid()) {
            *error = fmt::format("game services database {}: {}", path, s.stmt->error());
            return false;
        }
    }
    return true;
}

// Must run before the first Connection, because it renames the file. It uses a handle of its own,
// opened without SQLITE_OPEN_CREATE, and a missing file is simply left for Connect to create.
void SqliteGameServices::SetAsideIfDamaged() {
    const std::string path = options_.databasePath.string();
    std::error_code ec;
    if (!std::filesystem::exists(options_.databasePath, ec))
        return;
    sqlite3* db = nullptr;
    std::string problem;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : "out of memory";
    } else {
        // Stays null when preparing fails, which sqlite3_finalize accepts.
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
        } else {
            const int rc = sqlite3_step(check);
            if (rc != SQLITE_ROW) {
                problem = sqlite3_errmsg(db);
            } else {
                // quick_check answers a single row "ok" for a sound file and otherwise rows
                // describing problems. The first is enough for the log. The text belongs to the
                // statement, so it is copied before the finalize.
                const unsigned char* first = sqlite3_column_text(check, 0);
                const std::string answer = first ? reinterpret_cast<const char*>(first) : "";
                if (answer != "ok")
                    problem = answer;
            }
        }
        sqlite3_finalize(check);
    }
    // Read before the close, as the code belongs to the handle. When quick_check itself reports
    // damage no call has failed, so the decision below rests on both the problem text and this
    // code.
    const int code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
    sqlite3_close(db);
    // Busy or locked is another process at work, not damage.
    if (problem.empty() || code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return;
    const std::string aside = path + ".corrupt";
    // Replaces an older file of that name, so only the latest damaged database is kept.
    std::filesystem::rename(options_.databasePath, aside, ec);
    // SQLite finds these files by the database's name. Left behind, a journal or log of the
    // damaged file could be applied to the fresh one.
    for (const char* companion : {"-journal", "-wal", "-shm"})
        std::filesystem::remove(path + companion, ec);
    engine_.log().Error(
        "the game services database {} is damaged ({}); kept it as {} and started a fresh one: "
        "the leaderboards and achievements begin again",
        path, problem, aside);
}

// Keeps the newest maxScoresPerBoard log rows of a board, newest meaning highest id, not latest
// date. With a limit of 3 and ids 1 to 5, skipping three from the top lands on 2, so 1 and 2 go.
// With three rows or fewer the subquery gives NULL, the comparison is never true and nothing is
// deleted. Needs an open Connection; bests are not touched.
bool SqliteGameServices::TrimScores(const std::string& board) {
    return trimScores_.Bind(1, board)
        .Bind(2, std::max<int64_t>(0, options_.maxScoresPerBoard))
        .Run();
}

bool SqliteGameServices::Setup(std::string* error) {
    SetAsideIfDamaged();
    // Declared before the statements below, so it is destroyed after them and they are finalized
    // while the handle is still open.
    Connection c(*this);
    if (!c.ok()) {
        *error = c.error();
        return false;
    }
    const std::string path = options_.databasePath.string();

    // The local player keeps one id per installation.
    SqliteStatement get(db_, "SELECT value FROM meta WHERE key = 'localPlayerId'");
    if (get.Step())
        localPlayerId_ = get.Text(0);
    if (localPlayerId_.empty()) {
        engine::Random& r = engine_.random();
        // Two random 32-bit numbers, each padded to eight hex digits (0x1a2b gives 00001a2b), make
        // a suffix of constant length. The id is stored once and read back on later starts,
        // because scores are tied to it.
        localPlayerId_ = fmt::format("{}{:08x}{:08x}", ScoreImportFile::kLocalPlayerPrefix,
                                     r.NextU32(), r.NextU32());
        SqliteStatement put(db_, "INSERT INTO meta(key, value) VALUES('localPlayerId', ?1)");
        // Finalized before the connection closes.
        if (!put.Bind(1, localPlayerId_).Run()) {
            *error = fmt::format("game services database {}: {}", path, put.error());
            return false;
        }
    }
    // Runs at each start, so a changed alias in the options reaches the rows already stored for
    // this id.
    return SavePlayer(localPlayerId_, options_.localPlayerAlias);
}

// Needs an open Connection. An unchanged alias leaves the row unwritten.
bool SqliteGameServices::SavePlayer(const std::string& id, const std::string& alias) {
    return upsertPlayer_.Bind(1, id).Bind(2, alias).Run();
}

// Gives an empty player until the sign-in has completed, although the id is known from Setup on.
GamePlayer SqliteGameServices::LocalPlayer() const {
    if (!signedIn_)
        return {};
    return {localPlayerId_, options_.localPlayerAlias};
}

// Hands a completion to the engine's routines with no delay, on real time. Invokes are registered
// under this, the key the destructor cancels by.
void SqliteGameServices::Post(std::function<void()> fn) {
    engine_.routines().Invoke(this, "GameServices", 0.0, std::move(fn), engine::TimeKind::Real);
}

// The outcome is fixed at the call, but signedIn_ changes only when the callback runs, right
// before done. Until then reports and loads still see the old state.
void SqliteGameServices::Authenticate(Done done) {
    const bool ok = options_.signInSucceeds;
    Post([this, ok, done = std::move(done)] {
        signedIn_ = ok;
        if (done)
            done(ok, ok ? std::string() : std::string("the sign-in was refused"));
    });
}

void SqliteGameServices::SignOut(Done done) {
    Post([this, done = std::move(done)] {
        signedIn_ = false;
        if (done)
            done(true, {});
    });
}

// An empty list accepts any id.
bool SqliteGameServices::KnowsBoard(const std::string& id) const {
    const auto& ids = options_.leaderboardIds;
    return ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Raises a player's best for one period and keeps best_counts in step. A lower or equal score
// changes nothing, so the earlier date of an equal best stands, and that date decides ties. Going
// from 50 to 80 takes one player off the count for 50 and adds one to 80; a first score only adds.
// Must run inside the caller's transaction, as a part-way failure would leave rows and counts
// apart.
bool SqliteGameServices::UpsertBest(const std::string& board, int64_t period,
                                    const std::string& player, int64_t value, int64_t at) {
    std::optional<int64_t> old;
    if (selectOwn_.Bind(1, board).Bind(2, period).Bind(3, player).Step())
        old = selectOwn_.Int(0);
    // Ends the read before the same row is written; old already holds the copy.
    selectOwn_.Reset();
    if (old && *old >= value)
        return true;
    // The best moves up: the row, and one player from the old value's count to the new one's.
    return upsertBest_.Bind(1, board)
               .Bind(2, period)
               .Bind(3, player)
               .Bind(4, value)
               .Bind(5, at)
               .Run() &&
           (!old ||
            bumpCount_.Bind(1, board).Bind(2, period).Bind(3, *old).Bind(4, int64_t{-1}).Run()) &&
           bumpCount_.Bind(1, board).Bind(2, period).Bind(3, value).Bind(4, int64_t{1}).Run();
}

// Writes all tables or none. The caller checks the sign-in; the board id is checked here, before
// the transaction starts.
bool SqliteGameServices::StoreScore(const std::string& leaderboardId, const std::string& playerId,
                                    int64_t score, engine::DateTime date, std::string* error) {
    Connection c(*this);
    if (!c.ok()) {
        *error = c.error();
        return false;
    }
    if (!KnowsBoard(leaderboardId)) {
        *error = fmt::format("no leaderboard \"{}\"", leaderboardId);
        return false;
    }
    // BEGIN IMMEDIATE takes the write lock up front, so another writer makes the call fail here
    // instead of halfway through.
    if (!begin_.Run()) {
        *error = begin_.error();
        return false;
    }
    const bool ok = insertScore_.Bind(1, leaderboardId)
                        .Bind(2, playerId)
                        .Bind(3, score)
                        .Bind(4, date.micros)
                        .Run() &&
                    UpsertBest(leaderboardId, kAllTime, playerId, score, date.micros) &&
                    UpsertBest(leaderboardId, PeriodOf(LeaderboardTimeScope::Week, date), playerId,
                               score, date.micros) &&
                    TrimScores(leaderboardId);
    // The chain above stops at its first failure, so the handle's message is still that of the
    // failing step. It must be copied before the rollback, which runs another statement and
    // replaces it.
    if (!ok) {
        *error = sqlite3_errmsg(db_);
        rollback_.Run();
        return false;
    }
    // A commit that fails as busy leaves the transaction open. Without the rollback, the next
    // BEGIN on the same handle would be refused.
    if (!commit_.Run()) {
        *error = commit_.error();
        rollback_.Run();
        return false;
    }
    return true;
}

// The score is stored before this returns; only the answer is posted. The write listener runs
// during the call, after StoreScore has released its Connection, and a failed or refused report
// does not reach it.
void SqliteGameServices::ReportScore(const std::string& leaderboardId, int64_t score,
                                     engine::DateTime date, Done done) {
    std::string error;
    bool ok = false;
    if (!signedIn_)
        error = "the local player is not signed in";
    else
        ok = StoreScore(leaderboardId, localPlayerId_, score, date, &error);
    if (ok && writeListener_)
        writeListener_();
    Post([ok, error = std::move(error), done = std::move(done)] {
        if (done)
            done(ok, error);
    });
}

// Rank is one plus the players with a higher best plus those tied who come first by date, then by
// id. If two players have 90 and three have 70, the second of the three gets 1 + 2 + 1 = 4. Only
// the ties are counted row by row. No best in the period, or no connection, gives no rank.
std::optional<int64_t> SqliteGameServices::RankOf(const std::string& leaderboardId,
                                                  const std::string& playerId,
                                                  LeaderboardTimeScope scope,
                                                  engine::DateTime now) {
    Connection c(*this);
    if (!c.ok())
        return std::nullopt;
    const int64_t period = PeriodOf(scope, now);
    if (!selectOwn_.Bind(1, leaderboardId).Bind(2, period).Bind(3, playerId).Step())
        return std::nullopt;
    const int64_t value = selectOwn_.Int(0);
    const int64_t at = selectOwn_.Int(1);
    selectOwn_.Reset();
    int64_t above = 0, tied = 0;
    if (countAbove_.Bind(1, leaderboardId).Bind(2, period).Bind(3, value).Step())
        above = countAbove_.Int(0);
    countAbove_.Reset();
    if (countTiedBefore_.Bind(1, leaderboardId)
            .Bind(2, period)
            .Bind(3, value)
            .Bind(4, at)
            .Bind(5, playerId)
            .Step())
        tied = countTiedBefore_.Int(0);
    countTiedBefore_.Reset();
    return 1 + above + tied;
}

// Builds the top list and the local player's own entry for the period containing now. On failure
// the result carries an error and no scores.
LeaderboardLoadResult SqliteGameServices::QueryScores(const Leaderboard& board,
                                                      engine::DateTime now) {
    Connection c(*this);
    if (!c.ok()) {
        LeaderboardLoadResult failed;
        failed.error = c.error();
        return failed;
    }
    LeaderboardLoadResult result;
    if (!KnowsBoard(board.id)) {
        result.error = fmt::format("no leaderboard \"{}\"", board.id);
        return result;
    }
    const int64_t period = PeriodOf(board.timeScope, now);
    std::vector<LeaderboardScore> scores;
    // A negative LIMIT means no limit to SQLite, so negative requests are raised to 0, which gives
    // an empty list.
    selectTop_.Bind(1, board.id).Bind(2, period).Bind(3, int64_t{std::max(0, board.maxResults)});
    while (selectTop_.Step()) {
        LeaderboardScore s;
        s.player.id = selectTop_.Text(0);
        s.player.alias = selectTop_.Text(1);
        s.value = selectTop_.Int(2);
        s.date = engine::DateTime{selectTop_.Int(3)};
        // The position in the list serves as the rank. It agrees with RankOf because both order by
        // value, then date, then player id; a change to one order must be made in the other.
        s.rank = static_cast<int64_t>(scores.size()) + 1;
        scores.push_back(std::move(s));
    }
    // Step ends the loop both at the last row and on an error, and only the error text tells them
    // apart. The rows are handed over after this check, so a list cut short is not taken for a
    // full one.
    if (!selectTop_.error().empty()) {
        result.error = selectTop_.error();
        return result;
    }
    result.scores = std::move(scores);
    // Filled whenever the player has a best, even outside the rows above: with a limit of 10, a
    // player in place 42 still gets an entry. RankOf having found the row, it is read again here
    // for its value and date.
    if (auto rank = RankOf(board.id, localPlayerId_, board.timeScope, now)) {
        LeaderboardScore own;
        own.player = {localPlayerId_, options_.localPlayerAlias};
        selectOwn_.Bind(1, board.id).Bind(2, period).Bind(3, localPlayerId_).Step();
        own.value = selectOwn_.Int(0);
        own.date = engine::DateTime{selectOwn_.Int(1)};
        selectOwn_.Reset();
        own.rank = *rank;
        result.localPlayerScore = own;
    }
    return result;
}

// The query runs at the call, so the posted result is a snapshot; scores reported before the
// completion arrives are not in it.
void SqliteGameServices::LoadScores(const Leaderboard& board,
                                    std::function<void(const LeaderboardLoadResult&)> done) {
    LeaderboardLoadResult result;
    if (!signedIn_)
        result.error = "the local player is not signed in";
    else
        result = QueryScores(board, engine_.clock().Now());
    Post([result = std::move(result), done = std::move(done)] {
        if (done)
            done(result);
    });
}

// Queries directly instead of through LoadScores, so the screen receives its rows, or the error,
// within this call.
void SqliteGameServices::ShowLeaderboard(const std::string& leaderboardId,
                                         LeaderboardTimeScope scope, std::function<void()> closed) {
    Leaderboard board{leaderboardId, LeaderboardUserScope::Global, scope,
                      GameServicesScreens::kLeaderboardRows};
    screens_.ShowLeaderboard(scope, QueryScores(board, engine_.clock().Now()), std::move(closed));
}

// No value means the database failed; an empty list means nothing is stored and no ids are
// configured.
std::optional<std::vector<Achievement>> SqliteGameServices::QueryAchievements() {
    Connection c(*this);
    if (!c.ok())
        return std::nullopt;
    std::vector<Achievement> stored;
    while (selectAchievements_.Step())
        stored.push_back({selectAchievements_.Text(0), selectAchievements_.Int(2) != 0,
                          selectAchievements_.Real(1)});
    if (!selectAchievements_.error().empty())
        return std::nullopt;
    if (options_.achievementIds.empty())
        return stored;
    // The service's own list, in its order, with the progress made so far.
    std::vector<Achievement> list;
    // Walks the configured ids, not the stored rows: an id without a row appears with no progress,
    // and a row whose id is no longer configured is left out.
    for (const std::string& id : options_.achievementIds) {
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&id](const Achievement& a) { return a.id == id; });
        list.push_back(it != stored.end() ? *it : Achievement{id});
    }
    return list;
}

// When not signed in, the completion gets no value, just as after a failed query.
void SqliteGameServices::LoadAchievements(
    std::function<void(const std::optional<std::vector<Achievement>>&)> done) {
    std::optional<std::vector<Achievement>> list;
    if (signedIn_)
        list = QueryAchievements();
    Post([list = std::move(list), done = std::move(done)] {
        if (done)
            done(list);
    });
}

// Only makes a value and touches no database. ReportAchievement also uses it to test ids: empty
// ones are refused, and an empty configured list admits all others.
std::optional<Achievement> SqliteGameServices::CreateAchievement(const std::string& id) const {
    const auto& ids = options_.achievementIds;
    if (id.empty() || (!ids.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()))
        return std::nullopt;
    return Achievement{id};
}

// The Connection declared in the condition lives to the end of the if chain, the last branch
// included. It is released before the write listener runs.
void SqliteGameServices::ReportAchievement(const Achievement& achievement, Done done) {
    std::string error;
    bool ok = false;
    if (!signedIn_) {
        error = "the local player is not signed in";
    } else if (!CreateAchievement(achievement.id)) {
        error = fmt::format("no achievement \"{}\"", achievement.id);
    } else if (Connection c(*this); !c.ok()) {
        error = c.error();
    } else {
        const double percent = std::clamp(achievement.percentComplete, 0.0, 100.0);
        const bool completes = percent >= 100.0 || achievement.completed;
        // Must be read before the upsert, which would set the flag and hide that this is the first
        // completion. A missing row counts as not completed.
        const bool wasCompleted =
            selectCompleted_.Bind(1, achievement.id).Step() && selectCompleted_.Int(0) != 0;
        selectCompleted_.Reset();
        // The statement keeps the larger of the old and new values, so progress never falls: after
        // 100, a report of 40 leaves 100 and the completed flag, and only the time moves on.
        ok = upsertAchievement_.Bind(1, achievement.id)
                 .Bind(2, percent)
                 .Bind(3, int64_t{completes})
                 .Bind(4, engine_.clock().Now().micros)
                 .Run();
        if (!ok)
            error = upsertAchievement_.error();
        // As a phone's service does, the first completion shows its notice.
        if (ok && completes && !wasCompleted)
            screens_.AnnounceCompleted(achievement.id);
    }
    if (ok && writeListener_)
        writeListener_();
    Post([ok, error = std::move(error), done = std::move(done)] {
        if (done)
            done(ok, error);
    });
}

// The screen takes a plain list, so a failed query shows as an empty one.
void SqliteGameServices::ShowAchievements(std::function<void()> closed) {
    screens_.ShowAchievements(QueryAchievements().value_or(std::vector<Achievement>{}),
                              std::move(closed));
}

// Imports all scores in a single transaction: one bad row undoes the rows before it, and the error
// names its line. Both bests are updated as for a reported score, under the week of each score's
// own date.
bool SqliteGameServices::Import(const std::vector<ImportedScore>& scores, std::string* error) {
    Connection c(*this);
    if (!c.ok()) {
        *error = c.error();
        return false;
    }
    if (!begin_.Run()) {
        *error = begin_.error();
        return false;
    }
    for (const ImportedScore& s : scores) {
        const bool ok = SavePlayer(s.playerId, s.alias) &&
                        insertScore_.Bind(1, s.leaderboardId)
                            .Bind(2, s.playerId)
                            .Bind(3, s.value)
                            .Bind(4, s.date.micros)
                            .Run() &&
                        UpsertBest(s.leaderboardId, kAllTime, s.playerId, s.value, s.date.micros) &&
                        UpsertBest(s.leaderboardId, PeriodOf(LeaderboardTimeScope::Week, s.date),
                                   s.playerId, s.value, s.date.micros);
        if (!ok) {
            *error = fmt::format("line {}: {}", s.line, sqlite3_errmsg(db_));
            rollback_.Run();
            return false;
        }
    }
    // Trimming waits until all rows are in and then runs once per distinct board, instead of after
    // each insert as in StoreScore.
    std::vector<std::string> boards;
    for (const ImportedScore& s : scores)
        if (std::find(boards.begin(), boards.end(), s.leaderboardId) == boards.end())
            boards.push_back(s.leaderboardId);
    for (const std::string& board : boards) {
        if (!TrimScores(board)) {
            *error = sqlite3_errmsg(db_);
            rollback_.Run();
            return false;
        }
    }
    if (!commit_.Run()) {
        *error = commit_.error();
        rollback_.Run();
        return false;
    }
    return true;
}

// Counts the rows left in the log, so it stops growing at the trim limit and is not the number of
// scores ever reported. A failure also gives 0.
int64_t SqliteGameServices::ScoreCount(const std::string& leaderboardId) {
    Connection c(*this);
    if (!c.ok())
        return 0;
    int64_t n = 0;
    if (countScores_.Bind(1, leaderboardId).Step())
        n = countScores_.Int(0);
    countScores_.Reset();
    return n;
}

}  // namespace platform

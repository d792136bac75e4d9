// SqliteGameServices: the game service of this device, kept in one SQLite file in the data
// directory. It keeps every reported score with the device clock's time, ranks players by
// their best score all time and per week (LeaderboardWeek), and keeps achievements by global
// id. The local player signs in unless the settings say the sign-in fails; other players come
// only from imported files. All SQL is fixed text with bound parameters; ranks and top lists
// are index lookups, so the boards stay fast with millions of scores. Completions arrive on
// the next frame on the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/GameServicesScreens.h"
#include "platform/gameservices/ScoreImportFile.h"
#include "platform/gameservices/sqlite/SqliteStatement.h"

struct sqlite3;

namespace engine {
class Engine;
}

namespace platform {

class Localization;

struct SqliteGameServicesOptions {
    static constexpr const char* kFileName = "GameServices.sqlite";

    std::filesystem::path databasePath;
    bool signInSucceeds = true;
    std::string localPlayerAlias = "Player";
    // The service's set-up: the boards and achievements it knows. Empty: any id is known.
    std::vector<std::string> leaderboardIds;
    std::vector<std::string> achievementIds;
    // Keeps the file open between calls (tools and benchmarks); a game closes it after each.
    bool keepOpen = false;
    // The newest scores kept per board; older ones go (the bests, and so the ranks, stay).
    int64_t maxScoresPerBoard = 100000;
};

class SqliteGameServices : public GameServices {
  public:
    // nullptr with `error` set when the database cannot be opened or set up.
    static std::unique_ptr<SqliteGameServices> Open(engine::Engine& engine,
                                                    SqliteGameServicesOptions options,
                                                    const Localization* localization,
                                                    std::string* error);
    ~SqliteGameServices() override;

    bool IsAvailable() const override { return signedIn_; }
    bool IsSignedIn() const override { return signedIn_; }
    GamePlayer LocalPlayer() const override;
    void Authenticate(Done done) override;
    void SignOut(Done done) override;

    void LoadScores(const Leaderboard& board,
                    std::function<void(const LeaderboardLoadResult&)> done) override;
    void ReportScore(const std::string& leaderboardId, int64_t score, engine::DateTime date,
                     Done done) override;
    void ShowLeaderboard(const std::string& leaderboardId, LeaderboardTimeScope scope,
                         std::function<void()> closed) override;

    void LoadAchievements(
        std::function<void(const std::optional<std::vector<Achievement>>&)> done) override;
    std::optional<Achievement> CreateAchievement(const std::string& id) const override;
    void ReportAchievement(const Achievement& achievement, Done done) override;
    void ShowAchievements(std::function<void()> closed) override;

    // The same work at once, for the asynchronous calls above, imports and benchmarks.
    bool StoreScore(const std::string& leaderboardId, const std::string& playerId, int64_t score,
                    engine::DateTime date, std::string* error);
    // Top `maxResults` and the local player's entry, the week being the one of `now`.
    LeaderboardLoadResult QueryScores(const Leaderboard& board, engine::DateTime now);
    // The player's rank on the board in the scope of `now`; nullopt without a score there.
    std::optional<int64_t> RankOf(const std::string& leaderboardId, const std::string& playerId,
                                  LeaderboardTimeScope scope, engine::DateTime now);
    // Stores every score in one transaction; false (nothing stored) when the database refuses.
    bool Import(const std::vector<ImportedScore>& scores, std::string* error);
    // Told after each score or achievement this service has written to its database.
    void SetWriteListener(std::function<void()> listener) { writeListener_ = std::move(listener); }
    std::optional<std::vector<Achievement>> QueryAchievements();
    // The service is set up with a board of this id.
    bool KnowsBoard(const std::string& id) const;
    // Scores stored on a board (every report, not only the bests).
    int64_t ScoreCount(const std::string& leaderboardId);

    GameServicesScreens& screens() { return screens_; }

  private:
    SqliteGameServices(engine::Engine& engine, SqliteGameServicesOptions options,
                       const Localization* localization);
    class Connection;
    bool Setup(std::string* error);
    bool Connect(std::string* error);
    bool Prepare(std::string* error);
    void Disconnect();
    void Close();
    // Runs `fn` on the next frame, on real time so a paused game still hears back.
    void Post(std::function<void()> fn);
    bool UpsertBest(const std::string& board, int64_t period, const std::string& player,
                    int64_t value, int64_t at);
    bool SavePlayer(const std::string& id, const std::string& alias);
    bool TrimScores(const std::string& board);
    // At start: a file that fails SQLite's quick check (or is no database) is kept aside as
    // `.corrupt` and a fresh one is started, with an error in the log.
    void SetAsideIfDamaged();

    engine::Engine& engine_;
    SqliteGameServicesOptions options_;
    sqlite3* db_ = nullptr;
    int depth_ = 0;  // Connections alive now
    bool signedIn_ = false;
    std::function<void()> writeListener_;
    std::string localPlayerId_;
    GameServicesScreens screens_;

    SqliteStatement insertScore_, upsertBest_, bumpCount_, upsertPlayer_, selectTop_, selectOwn_,
        countAbove_, countTiedBefore_, selectAchievements_, selectCompleted_, upsertAchievement_,
        countScores_, trimScores_, begin_, commit_, rollback_;
};

}  // namespace platform

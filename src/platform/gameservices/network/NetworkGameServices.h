// NetworkGameServices: the game service of a server shared by every player (quillbop-server,
// docs/server.md), reached through an HttpTransport. The device makes its player once (an id
// and a secret kept in the data directory) and signs in with them and the player's name; the
// token that answers is kept in memory only. Requests go one at a time, in order, and their
// completions arrive on the main thread in a later frame; a frame never waits for the network.
//
// Nothing reported is lost offline: every score and achievement is first written to the outbox
// file in the data directory and then sent, oldest first, each with a report id so the server
// counts it once however often it is sent; a new id never repeats one sent before, even when
// the outbox file was lost or is older than the last report. A send that gets no answer (or a 5xx
// or 429) is tried again after 1, 2, 4 … up to 60 seconds of real time; a new report tries at once.
// A report the server refuses for good (a 4xx) is dropped with a warning. The first attempt of each
// report answers its completion; later ones are silent. Loads that fail answer with an error and no
// scores, so the caller keeps what it showed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/routine/Routine.h"
#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/GameServicesScreens.h"
#include "platform/gameservices/network/HttpTransport.h"

namespace engine {
class Engine;
}

namespace platform {

class Localization;

struct NetworkGameServicesOptions {
    static constexpr const char* kPlayerFile = "GameServicesPlayer.json";
    static constexpr const char* kOutboxFile = "GameServicesOutbox.json";

    std::filesystem::path dataDir;
    std::string localPlayerAlias = "Player";
    // The achievements the game may create; empty: any id.
    std::vector<std::string> achievementIds;
};

class NetworkGameServices : public GameServices {
  public:
    static constexpr double kFirstRetrySeconds = 1.0;
    static constexpr double kLastRetrySeconds = 60.0;

    NetworkGameServices(engine::Engine& engine, NetworkGameServicesOptions options,
                        std::unique_ptr<HttpTransport> transport, const Localization* localization);
    ~NetworkGameServices() override;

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
    GameServicesScreens& screens() { return screens_; }

    // Blocks until the request under way has answered, at most `seconds` of wall time. Only
    // for runs on simulated time (headless), which keep their traces reproducible by not moving
    // time on while the network works; a windowed or browser game never calls it.
    void WaitForAnswer(double seconds);
    // Reports kept in the outbox, not yet taken by the server.
    size_t outboxSize() const { return outbox_.size(); }
    // Told after each write of this service's files (the outbox, the device's player).
    void SetWriteListener(std::function<void()> listener) { writeListener_ = std::move(listener); }

  private:
    bool KnownCompleted(const std::string& id) const;
    struct Job {
        HttpRequest request;
        bool needsToken = true;
        bool retried = false;
        std::function<void(const HttpResponse&)> done;
    };
    struct Outgoing {
        nlohmann::json entry;  // as kept in the outbox file
        Done done;             // answered on the first attempt, then dropped
    };

    engine::Routine Pump();
    void Deliver();
    void StartNext();
    void Send(HttpRequest request);
    void OnAnswer(HttpResponse response);
    void SendOutboxHead();
    void OnOutboxAnswer(const HttpResponse& response);
    void Enqueue(nlohmann::json entry, Done done);
    void LoadIdentity();
    void LoadOutbox();
    void SaveOutbox();
    double RealNow() const;

    engine::Engine& engine_;
    NetworkGameServicesOptions options_;
    GameServicesScreens screens_;
    // Achievements known complete (reported or loaded), so each completion's notice shows once.
    std::vector<std::string> knownCompleted_;
    std::string playerId_, secret_, token_;
    bool signedIn_ = false;

    std::deque<Job> jobs_;
    bool busy_ = false;       // a request is with the transport
    bool signingIn_ = false;  // ... and it is the sign-in for the job at the front
    std::deque<Outgoing> outbox_;
    int64_t nextReport_ = 1;
    // Random per launch and part of every new report id: the outbox (and with it `next`) can be
    // lost or older than the last report sent, and an id the server has seen is not applied.
    std::string launchTag_;
    std::function<void()> writeListener_;
    bool outboxInFlight_ = false;
    double retryAt_ = 0.0;
    double retryDelay_ = kFirstRetrySeconds;

    // Answers from the transport's thread, taken on the main thread.
    std::mutex inboxMutex_;
    std::condition_variable inboxReady_;
    std::vector<HttpResponse> inbox_;

    std::unique_ptr<HttpTransport> transport_;  // last: gone first, so no answer comes late
};

}  // namespace platform

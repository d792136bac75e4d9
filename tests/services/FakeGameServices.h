// FakeGameServices: a game service whose answers the test sets, answering on the next frame as
// a real one does, and noting every report.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/gameservices/GameServices.h"

// Answers game service calls from values the test sets and keeps what was asked for in public
// lists. A call notes its arguments at once, but its callback goes through Later and runs from the
// engine's routines, so a test has to tick the engine before it sees an answer. Sign-in state is
// held in signedIn, which changes when the answer runs and not when the call is made.
class FakeGameServices : public platform::GameServices {
  public:
    explicit FakeGameServices(engine::Engine& e) : engine_(e) {}
    // Pending answers may hold this pointer, so they are cancelled before the object goes.
    ~FakeGameServices() override { engine_.routines().CancelAllInvokes(this); }

    bool signInSucceeds = true;
    bool signedIn = false;
    bool reportSucceeds = true;
    // Answers to the next loads, in order; an empty queue answers a failed load.
    std::deque<platform::LeaderboardLoadResult> loadAnswers;
    std::vector<platform::Leaderboard> loads;
    std::vector<int64_t> reportedScores;
    std::vector<platform::Achievement> reportedAchievements;
    // What LoadAchievements hands back. The test fills it; reported achievements are not added to
    // it.
    std::vector<platform::Achievement> storedAchievements;
    int leaderboardScreens = 0;

    bool IsAvailable() const override { return signedIn; }
    bool IsSignedIn() const override { return signedIn; }
    platform::GamePlayer LocalPlayer() const override { return {"local:me", "Me"}; }
    void Authenticate(Done done) override {
        Later([this, done] {
            // Read when the answer runs, so a test can still change signInSucceeds after the call.
            // ReportScore, by contrast, fixes its outcome at the moment of the call.
            signedIn = signInSucceeds;
            done(signedIn, signedIn ? "" : "refused");
        });
    }
    void SignOut(Done done) override {
        Later([this, done] {
            signedIn = false;
            done(true, "");
        });
    }
    void LoadScores(const platform::Leaderboard& board,
                    std::function<void(const platform::LeaderboardLoadResult&)> done) override {
        loads.push_back(board);
        platform::LeaderboardLoadResult answer;
        answer.error = "no answer set";
        // One queued answer is used up per load, at the time of the call, so answers match loads
        // in call order.
        if (!loadAnswers.empty()) {
            answer = loadAnswers.front();
            loadAnswers.pop_front();
        }
        Later([answer, done] { done(answer); });
    }
    void ReportScore(const std::string&, int64_t score, engine::DateTime, Done done) override {
        reportedScores.push_back(score);
        const bool ok = reportSucceeds;
        Later([ok, done] { done(ok, ok ? "" : "offline"); });
    }
    void ShowLeaderboard(const std::string&, platform::LeaderboardTimeScope,
                         std::function<void()> closed) override {
        ++leaderboardScreens;
        Later([closed] { closed(); });
    }
    void LoadAchievements(
        std::function<void(const std::optional<std::vector<platform::Achievement>>&)> done)
        override {
        auto list = storedAchievements;
        Later([list, done] { done(list); });
    }
    void ReportAchievement(const platform::Achievement& a, Done done) override {
        reportedAchievements.push_back(a);
        // The callback may be empty here; calling an empty std::function would throw.
        if (done)
            Later([done] { done(true, ""); });
    }
    void ShowAchievements(std::function<void()>) override {}

    std::vector<std::string> ReportedAchievementIds() const {
        std::vector<std::string> ids;
        for (const auto& a : reportedAchievements)
            ids.push_back(a.id);
        return ids;
    }

    // A board answer: scores with ranks 1.. and values given, and the local entry.
    static platform::LeaderboardLoadResult Board(std::vector<int64_t> values, int64_t ownRank,
                                                 int64_t ownValue) {
        platform::LeaderboardLoadResult r;
        // Makes the list present even when values is empty, so a board without scores differs from
        // a load that brought no list.
        r.scores.emplace();
        // Ranks follow the order given, without sorting: values {30, 20} become p0 with rank 1 and
        // p1 with rank 2.
        for (size_t i = 0; i < values.size(); ++i)
            r.scores->push_back({{"p" + std::to_string(i), "Player " + std::to_string(i)},
                                 values[i],
                                 static_cast<int64_t>(i) + 1,
                                 {}});
        // The local player's entry stands apart and is not added to the scores list.
        r.localPlayerScore = platform::LeaderboardScore{{"local:me", "Me"}, ownValue, ownRank, {}};
        return r;
    }

  private:
    void Later(std::function<void()> fn) {
        // Registered under this object, which is how the destructor finds and cancels it.
        engine_.routines().Invoke(this, "answer", 0.0, std::move(fn), engine::TimeKind::Real);
    }
    // Not owned. The engine must outlive this object, whose destructor still uses it.
    engine::Engine& engine_;
};

// GameServicesScreens: the local game service's own leaderboard and achievement screens,
// built from the templates "Prefabs/UI/Game Services Leaderboard" and "Prefabs/UI/Game
// Services Achievements". One screen at a time: opening one closes the other first. `closed`
// runs once, when the player closes the screen (or it is replaced). Beside them, the notice a
// phone's service shows when an achievement is completed ("Prefabs/UI/Game Services Notice"):
// a strip at the top, over nothing the player taps, each for a few seconds of real time, one
// after another when several complete at once. While a full-screen ad is open (the hold the
// app sets) no notice shows: one on screen goes, the rest wait, so nothing covers the ad.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "platform/gameservices/GameServices.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace platform {

class Localization;

class GameServicesScreens {
  public:
    static constexpr const char* kLeaderboardTemplate = "Prefabs/UI/Game Services Leaderboard";
    static constexpr const char* kAchievementsTemplate = "Prefabs/UI/Game Services Achievements";
    static constexpr int kLeaderboardRows = 10;
    static constexpr int kAchievementRows = 11;
    static constexpr const char* kNoticeTemplate = "Prefabs/UI/Game Services Notice";
    static constexpr double kNoticeSeconds = 3.0;
    // How often a notice on show, or waiting, looks at the hold.
    static constexpr double kHoldCheckSeconds = 0.1;

    GameServicesScreens(engine::Engine& engine, const Localization* localization)
        : engine_(engine), localization_(localization) {}
    ~GameServicesScreens();
    GameServicesScreens(const GameServicesScreens&) = delete;
    GameServicesScreens& operator=(const GameServicesScreens&) = delete;

    void ShowLeaderboard(LeaderboardTimeScope scope, const LeaderboardLoadResult& top,
                         std::function<void()> closed);
    void ShowAchievements(const std::vector<Achievement>& achievements,
                          std::function<void()> closed);
    void Close();
    bool isOpen() const { return screen_ != nullptr; }

    // Tells the player that the achievement `id` is complete; queued behind a notice on show.
    void AnnounceCompleted(const std::string& id);
    // The achievement whose notice is on screen; empty when none is.
    const std::string& noticeShown() const { return noticeId_; }
    // True while no notice may show (a full-screen ad is open).
    void SetNoticeHold(std::function<bool()> held) { held_ = std::move(held); }

  private:
    std::string Term(const char* term) const;
    std::string AchievementName(const std::string& id) const;
    void Open(const char* path, std::function<void()> closed);
    bool Held() const { return held_ && held_(); }
    engine::Routine RunNotices();

    engine::Engine& engine_;
    const Localization* localization_;
    engine::GameObject* screen_ = nullptr;
    std::function<void()> closed_;
    engine::GameObject* notice_ = nullptr;  // built at the first notice, then kept and reused
    std::string noticeId_;
    std::deque<std::string> pendingNotices_;
    std::function<bool()> held_;
};

}  // namespace platform

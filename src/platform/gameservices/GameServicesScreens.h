// GameServicesScreens: the local game service's own leaderboard and achievement screens,
// built from the templates "Prefabs/UI/Game Services Leaderboard" and "Prefabs/UI/Game
// Services Achievements". One screen at a time: opening one closes the other first. `closed`
// runs once, when the player closes the screen (or it is replaced).
#pragma once

#include <functional>
#include <string>
#include <vector>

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

  private:
    std::string Term(const char* term) const;
    void Open(const char* path, std::function<void()> closed);

    engine::Engine& engine_;
    const Localization* localization_;
    engine::GameObject* screen_ = nullptr;
    std::function<void()> closed_;
};

}  // namespace platform

// ZuDailyChallengeManager: the daily challenges: once a day two of the six challenge types,
// each with a goal set from the player's level, their states and progress kept in the plain
// store under "daily_c_" keys. The feature is built but switched off: every hook the game
// calls is present and does nothing, so no challenge is ever made, no "daily_c_" key is
// written, and every state query answers None. The operations that would run the feature are
// complete and have no caller in the game.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "progression/ZuChallengeState.h"
#include "progression/ZuChallengeType.h"

namespace engine {
class Random;
}
namespace platform {
class PlainStore;
}

class ZuDailyChallengeManager : public engine::Component,
                                public engine::SingleInstance<ZuDailyChallengeManager> {
  public:
    static constexpr int TodayChallengeCount = 2;
    static constexpr int MaxBestScoreUserLevel = 10;
    static constexpr int MaxPlayCountLevel = 10;
    static constexpr int MaxUserLevel = 20;
    static constexpr const char* strDate = "daily_c_d";
    static constexpr const char* strTodayOrder = "daily_c_to";
    static constexpr const char* strBestScoreUserLevel = "daily_c_bsul";
    static constexpr const char* strPlayCountUserLevel = "daily_c_pcul";
    static constexpr const char* strStatePrefix = "daily_c_st";
    static constexpr const char* strGoalPrefix = "daily_c_gl";
    static constexpr const char* strOngoingPrefix = "daily_c_og";

    int bestScoreUserLevel = 0;
    int playCountUserLevel = 0;
    std::array<ZuChallengeType, TodayChallengeCount> arrTodayChallengeType{ZuChallengeType::None,
                                                                           ZuChallengeType::None};
    // The device clock carries no time zone; the saved date is written and read with this one.
    int64_t utcOffsetSeconds = 0;

    ZuDailyChallengeManager();
    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    // The game's hooks: switched off, they do nothing.
    void Create() {}
    void StartHomeBeginState() {}
    void StartPlayBeginState() {}
    void StartPlayEndState() {}
    void UpdatePlayCoin(int /*value*/) {}
    void UpdateStep() {}

    // Sets the state and writes it at once.
    void SetChallengeState(ZuChallengeType type, ZuChallengeState state);
    ZuChallengeState GetChallengeState(ZuChallengeType type) const;
    int GetChallengeGoalValue(ZuChallengeType type) const;
    int GetChallengeOngoingValue(ZuChallengeType type) const;

    // The two levels and the goal rule, from the best score B, the all-time play count P and
    // the user level L (their sum).
    static int BestScoreUserLevelFor(int32_t bestScore);
    static int PlayCountUserLevelFor(int32_t playCount);
    static int ChallengeGoalFor(ZuChallengeType type, int32_t bestScore, int userLevel,
                                engine::Random& random);
    static std::string Key(const char* prefix, ZuChallengeType type);

  private:
    friend class ZuDailyChallengeManagerProbe;

    bool NeedCreateNewChallengesByDate();
    bool NeedCreateNewChallengesBySavedOrder();
    void CreateNewChallenges();
    void LoadChallengeGoals();
    void SetStateSuccess(ZuChallengeType type);
    platform::PlainStore* Store() const;

    std::unordered_map<int, ZuChallengeState> dicChallengeTypeState;
    std::unordered_map<int, int32_t> dicChallengeTypeGoal;
    std::unordered_map<int, int32_t> dicChallengeTypeOngoing;
};

// ZuDataManager: every value that outlives a launch and every value of the current session,
// and the game's economy constants. It is the one place that knows the three stores and their
// keys. Values load (and migrate from older keys) once in Create; from then on memory is the
// truth and each change is written at once to the save file, or to the protected store on the
// next Save(), which also makes again any write that failed. Every read has a default, so a
// fresh or lost file yields a new player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/time/DateTime.h"
#include "game/ZuLeaderboardUserData.h"
#include "game/ZuNotificationPermissionType.h"
#include "game/ZuScoreReason.h"
#include "platform/anticheat/ObscuredValue.h"

namespace platform {
class SaveFile;
class PlainStore;
class ProtectedStore;
}  // namespace platform

class ZuDataManager : public engine::Component, public engine::SingleInstance<ZuDataManager> {
  public:
    static constexpr int MaxLeaderboardUserDataCount = 3;
    static constexpr const char* strCharacterNameDefault = "PatternDefault";
    static constexpr const char* strPoleNameDefault = "Pole00";
    static constexpr int MinRewardADShopCoinCount = 5;
    static constexpr int MaxRewardADShopCoinCount = 50;
    inline static int SuddenRewardADCoinCount_0 = 40;
    inline static int SuddenRewardADCoinCount_1 = 50;
    inline static int SuddenRewardADCoinCount_2 = 60;
    static constexpr int MaxSuddenRewardADShowCount = 3;
    static constexpr int DailyChallengeItemClearCoinCount = 100;
    static constexpr int DailyRewardTypeCount = 3;
    static constexpr int DailyRewardCoinCount_0 = 50;
    static constexpr int DailyRewardCoinCount_1 = 100;
    static constexpr int DailyRewardCoinCount_2 = 300;
    static constexpr int DailyRewardDelay_0 = 14400;
    static constexpr int DailyRewardDelay_1 = 64800;
    static constexpr int DailyRewardDelay_2 = 604800;
    static constexpr int DailyRewardAdReduceTime_0 = 3600;
    static constexpr int DailyRewardAdReduceTime_1 = 10800;
    static constexpr int DailyRewardAdReduceTime_2 = 43200;
    static constexpr const char* DailyRewardAdReduceTimeText_0 = "- 1h";
    static constexpr const char* DailyRewardAdReduceTimeText_1 = "- 3h";
    static constexpr const char* DailyRewardAdReduceTimeText_2 = "- 12h";
    static constexpr int CharacterFacePrice = 200;
    static constexpr int CharacterFlagPrice = 200;
    static constexpr int CharacterPatternPrice = 200;
    static constexpr int PolePrice = 200;
    static constexpr const char* strDailyRewardDatePrefix = "dailyRewardDate_";
    static constexpr const char* strNotiDailyRewardTurnOnOffPrefix = "notiDRTOO_";
    static constexpr const char* strLocalNotiIdPrefix = "notiLocalId_";

    std::string saveFilePath = "SaveData.es3";
    const ZuLeaderboardUserData emptyLeaderboardUserData{};
    ZuLeaderboardUserData leaderboardLocalUserDataAllTime;
    std::vector<ZuLeaderboardUserData> lLeaderboardGlobalTopUserDataWeekly;
    int suddenRewardADWatchCount = 0;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // Lifecycle, called by the game manager.
    void Create();
    void StartHomeEndState();
    void StartPlayBeginState();
    void StartPlayEndState();
    void Save();

    // Score.
    void AddCurrentScore(int addScore, ZuScoreReason reason);
    int64_t GetCurrentScore() const;
    int64_t GetBestScore() const { return bestScore_; }
    void SetBestScore(int64_t newScore);
    bool isLastPlayScoreBest() const { return isLastPlayScoreBest_; }
    int playCountAllTime() const { return playCountAllTime_; }
    int playCountThisSession() const { return playCountThisSession_; }

    // Coins.
    void AddCoin(int value);
    int GetCurrCoin() const;
    int GetPlayAddCoin() const { return playAddCoinCount_; }
    int GetContinueCoinCount() const;
    bool ContinueByUsingCoin();

    // Characters.
    std::string GetLastSelectedCharacter();
    void SetLastSelectedCharacter(const std::string& name);
    std::string GetLastSelectedPole();
    void SetLastSelectedPole(const std::string& name);
    bool IsCharacterPurchased(const std::string& name);
    void BuyCharacter(const std::string& name, int price);
    static std::string GetNewFormatCharacterNameLimitedForQuillbop(const std::string& name);
    static std::string GetOldFormatCharacterNameLimitedForQuillbop(const std::string& name);

    // Daily rewards and notifications.
    engine::DateTime GetDailyRewardStartDate(const std::string& key);
    void SetDailyRewardStartDate(const std::string& key, engine::DateTime date);
    void ReduceDailyRewardRemnantTime(const std::string& key, float reduceTime);
    void SetTurnOnOffDailyRewardDelay(const std::string& key, bool isOn);
    bool IsTurnOnDailyRewardDelay(const std::string& key);
    void SetNotificationPermissionType(ZuNotificationPermissionType type);
    ZuNotificationPermissionType GetNotificationPermissionType();
    void SetLocalNotificationId(const std::string& key, const std::string& id);
    std::optional<std::string> GetLocalNotificationId(const std::string& key);

    // Sound.
    float soundVolume() const { return soundVolume_; }
    void SetSoundVolume(float volume);

    // Leaderboard.
    void SaveLeaderboardLocalUserDataAllTime();
    void ClearAllLeaderboardUserData() { lLeaderboardGlobalTopUserDataWeekly.clear(); }

    void ResetAllData();

  private:
    static constexpr const char* strPlayCountAllTime = "playCountAllTime";
    static constexpr const char* strBestScoreAllTime = "bestScore";
    static constexpr const char* strCoinObscured = "coin";
    static constexpr const char* strSoundVolume = "soundV";
    static constexpr const char* strLeaderboardLocalUserAllTime = "lbLocalUserAT";
    static constexpr const char* strLastSelectedCharacter = "lastSItemC";
    static constexpr const char* strLastSelectedPole = "lastSP";
    static constexpr const char* strNotiPermissionType = "notiPermissionType";
    static constexpr int FirstContinueCoinCount = 100;
    static constexpr int AddContinueCoinCount = 100;

    // "Now minus one year": what a reward never taken started at, so it is ready.
    engine::DateTime DefaultDailyRewardDate() const;
    void TraceCoins(int add);

    platform::SaveFile* save_ = nullptr;
    platform::PlainStore* plain_ = nullptr;
    platform::ProtectedStore* protected_ = nullptr;

    int playCountAllTime_ = 0;
    int playCountThisSession_ = 0;
    // Reading checks for tampering and may restore the trusted value, hence mutable.
    mutable platform::ObscuredLong currScoreObscured_;
    int64_t bestScore_ = 0;
    bool isLastPlayScoreBest_ = false;
    mutable platform::ObscuredInt currCoinObscured_;
    int playAddCoinCount_ = 0;
    float soundVolume_ = 1.0f;
};

// ZuGameManager: the spine of the game. It sets the engine's frame-rate, physics and screen
// policy, creates the other managers in a fixed order, and drives the whole game through one
// state machine of ZuGameState. Entering a state is idempotent and broadcast in a fixed order
// to the managers and the two containers; timed states move on by themselves after 0.3 s of
// game time (waiting while the time scale is 0); a state entered early cancels the pending
// move, so no stale transition ever fires. It also owns the continue counters, the pause, the
// back key, the home offer and the one rate prompt per session after a best score.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"
#include "game/ZuGameState.h"
#include "platform/Platform.h"

namespace platform {
class GifRecorder;
}

class ZuGameManager : public engine::Component, public engine::SingleInstance<ZuGameManager> {
  public:
    static constexpr int MaxContinueCount = 5;
    static constexpr int MaxRewardVideoContinueCount = 1;
    static constexpr int LayerCharacter = 10;
    static constexpr int LayerScore = 11;
    static constexpr int LayerObstacle = 12;
    static constexpr float UIFadeDuration = 0.3f;
    static constexpr const char* AppName = "Quillbop";
    static constexpr const char* AppHashTag = "#Quillbop";
    static constexpr const char* CharacterUnlockShareText =
        "I just unlocked a new character in #Quillbop";
    static constexpr int MaxTargetFrameRate = 50;
    static constexpr int PowerSaveTargetFrameRate = 20;
    static constexpr float FastestFixedDeltaTime = 0.05f;
    static constexpr float PowerSaveFixedDeltaTime = 1.0f;

    ZuGameState currGameState = ZuGameState::None;
    ZuGameState nextGameState = ZuGameState::None;
    int continueCount = 0;
    int rewardVideoContinueCount = 0;
    platform::GifRecorder* gifElement = nullptr;
    bool didAskedSuddenRate = false;

    explicit ZuGameManager(platform::Platform platform) : platform_(platform) {}

    platform::Platform& platform() { return platform_; }
    // Identifiers and links of the published app, from the settings.
    std::string StoreId() const;
    std::string BundleId() const;
    std::string SiteLink() const;
    std::string DynamicLink() const;
    std::string SocialPageApp() const;
    std::string SocialPageWeb() const;

    bool IsContinue() const { return continueCount != 0; }
    void FinishStartSplashPanel(float avgFPS);
    void SetNextGameState(ZuGameState newGameState);

    void StartHomeBeginState();
    void StartHomeEndState();
    void StartPlayBeginState();
    void StartPlayState();
    void StartPlayDeadBeginState();
    void StartPlayEndState();
    void StartResultBeginState();
    void StartResultEndState();

    void ContinuePlayState(bool rewardVideo);
    void PausePlayState(bool showPauseUI);
    void ResumePlayState();
    bool BackNavigation();

    static float GetGameStateFinishDuration(ZuGameState gameState);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    void Create();
    bool SetCurrentGameState(ZuGameState newGameState);
    void ReserveNextGameState(ZuGameState newGameState);
    void StartNextGameState();
    void StartHomeState();
    void StartResultState();
    void ForceQuit();
    void OfferOnHome();
    void CheckRatePromptAfterBest();
    void SetTargetFrameRate(int fps);
    void SetFixedDeltaTime(float step);
    void SetTimeScale(double scale);
    void ReleaseUnusedAssets();
    void ConfigureGifRecorder();
    void ConfigureRatePrompt();
    std::string Setting(const char* key) const;
    engine::Routine EnuShowBanner();

    platform::Platform platform_;
};

// ZuSoundManager: everything the game sounds, through one audio source on its object ("Sound"
// under the game manager): one-shot effects layered over a playlist of music tracks that
// follow one another for as long as the game runs, under one volume. While the music is
// paused (a full-screen ad) effects are silent and are not played later. The beat detector
// on the same object reports the playing music's beats, which go to the platform container.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/routine/Routine.h"
#include "world/platform/ZuBeatEventInfo.h"

namespace engine {
class AudioClipLibrary;
class AudioSource;
}  // namespace engine
namespace platform {
class BeatDetector;
}  // namespace platform

class ZuSoundManager : public engine::Component, public engine::SingleInstance<ZuSoundManager> {
  public:
    static constexpr int JumpClipCount = 4;
    // The end-of-track wait looks again at the position this long before the end.
    static constexpr double BGMEndCheckLead = 5.0;

    static constexpr const char* strUIClickWarning = "Audio/FX/Buttons_04";
    static constexpr const char* strUIClickNormal = "Audio/FX/8BIT RETRO Beep Smooth Sine (mono)";
    static constexpr const char* strTDStep = "Audio/FX/Walk 2 Foot 1";
    static constexpr const char* strTDLand = "Audio/FX/Land 2";
    static constexpr const char* strTDCharacterDeadCollision = "Audio/FX/Ice Footstep 2";
    static constexpr const char* strTDCoin = "Audio/FX/Tie game 3";
    static constexpr const char* strTDScore = "Audio/FX/DM-CGS-32";
    static constexpr std::array<const char*, JumpClipCount> arrStrTDJump = {
        "Audio/FX/Jump/Jump 9", "Audio/FX/Jump/Arcade Game Jump 1",
        "Audio/FX/Jump/Arcade Game Jump 10", "Audio/FX/Jump/Arcade Game Jump 11"};
    static constexpr const char* strBuyCoin = "Audio/FX/Coin 2";
    static constexpr const char* strCharacterUnlock =
        "Audio/FX/MUSIC_EFFECT_Bell_Voice_Positive_06_stereo";
    static constexpr const char* strRenewBestScore =
        "Audio/FX/MUSIC_EFFECT_Orchestral_Brass_Positive_09_stereo";
    static constexpr const char* strBGMFolder = "Audio/BGM";

    ZuSoundManager();
    ~ZuSoundManager() override;

    engine::AudioSource* audioSource = nullptr;
    const engine::AudioClip* uiClickWarningAudioClip = nullptr;
    const engine::AudioClip* uiClickNormalAudioClip = nullptr;
    const engine::AudioClip* tdStepAudioClip = nullptr;
    const engine::AudioClip* tdLandAudioClip = nullptr;
    const engine::AudioClip* tdCharacterDeadCollisionAudioClip = nullptr;
    const engine::AudioClip* tdCoinAudioClip = nullptr;
    const engine::AudioClip* tdScoreAudioClip = nullptr;
    std::array<const engine::AudioClip*, JumpClipCount> arrTDJumpAudioClip{};
    const engine::AudioClip* buyCoinAudioClip = nullptr;
    const engine::AudioClip* characterUnlockAudioClip = nullptr;
    const engine::AudioClip* renewBestScoreAudioClip = nullptr;
    std::vector<const engine::AudioClip*> arrBGMAudioClip;
    int bgmAudioClipIndex = 0;
    bool isBGMPaused = false;

    void Awake() override { RegisterInstance(this); }
    void Start() override;

    // Loads every clip, picks the first track at random and hooks the beat detector.
    virtual void Create();
    virtual void StartHomeBeginState() {}
    virtual void StartPlayBeginState();
    virtual void StartResultBeginState();

    // Plays `clip` once at `volumeShare` of the source's volume, unless the music is paused.
    virtual void PlaySoundFX(const engine::AudioClip* clip, float volumeShare);
    virtual void PlaySoundUIClickWarning();
    virtual void PlaySoundUIClickNormal();
    virtual void PlaySoundTDStep(float volume);
    virtual void PlaySoundTDLand();
    virtual void PlaySoundTDJump(float powerPercent);
    virtual void PlaySoundTDScore();
    virtual void PlaySoundTDCoin();
    virtual void PlaySoundTDCharacterDeadCollision();
    virtual void PlaySoundBuyCoin();
    virtual void PlaySoundCharacterUnlock();
    virtual void PlaySoundRenewBestScore();

    virtual void SetSoundVolume(float volume);
    // Pauses the music (and with it every effect) / resumes it where it was.
    virtual void StopBGM();
    virtual void PlayBGM();

    void OnBeatDetected(const ZuBeatEventInfo& eventInfo);

    // The playing track's title (its clip name), for the home screen.
    const std::string& GetBGMTitle() const { return bgmTitle_; }
    // Which of the four jump clips a charge of 0..1 plays.
    static int GetJumpClipIndex(float powerPercent);

  private:
    void ReplaceBGM();
    engine::Routine EnuBGMReplace();

    std::unique_ptr<engine::AudioClipLibrary> clips_;
    platform::BeatDetector* beatDetector_ = nullptr;
    std::string bgmTitle_;
};

/*
 * Plays the game's effects and its music through one audio source: effects as one-shots, music as
 * an endless playlist. Create gathers the source, the clips and the beat detector, and must come
 * before Start, which sets the volume and begins the first track. ReplaceBGM starts a track and
 * the routine EnuBGMReplace, which waits until the track ends and calls ReplaceBGM again. The flag
 * isBGMPaused is shared: StopBGM sets it, which silences effects too, and PlayBGM or the next
 * track clears it. Detected beats are traced and passed on to the platform container.
 */
#include "audio/ZuSoundManager.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Waits.h"
#include "game/ZuDataManager.h"
#include "platform/audio/BeatDetector.h"
#include "ui/ZuUIHomePanel.h"
#include "world/platform/ZuTDPlatformContainer.h"

namespace {
// Reuses a component already on the object and adds one only when it is absent, so a second source
// or detector is not attached.
template <typename T>
T& Ensure(engine::GameObject& o) {
    if (T* t = o.GetComponent<T>())
        return *t;
    return o.AddComponent<T>();
}

// The names written to the trace. The default matters because Create makes the type from a number,
// which need not match a named case.
const char* BeatName(ZuBeatEventInfo::Type t) {
    switch (t) {
        case ZuBeatEventInfo::Type::Energy:
            return "energy";
        case ZuBeatEventInfo::Type::Kick:
            return "kick";
        case ZuBeatEventInfo::Type::Snare:
            return "snare";
        case ZuBeatEventInfo::Type::HitHat:
            return "hihat";
        default:
            return "none";
    }
}
}  // namespace

ZuSoundManager::ZuSoundManager() = default;
ZuSoundManager::~ZuSoundManager() = default;

void ZuSoundManager::Create() {
    // A duplicate is on its way out; it loads nothing.
    if (Instance != this)
        return;
    audioSource = &Ensure<engine::AudioSource>(gameObject());
    // Looping stays off because EnuBGMReplace moves the music on; a looping track would start over
    // by itself.
    audioSource->SetLoop(false);

    clips_ = std::make_unique<engine::AudioClipLibrary>(engine());
    // A clip that comes back null needs no handling here: PlaySoundFX skips it.
    uiClickWarningAudioClip = clips_->LoadEffect(strUIClickWarning);
    uiClickNormalAudioClip = clips_->LoadEffect(strUIClickNormal);
    tdStepAudioClip = clips_->LoadEffect(strTDStep);
    tdLandAudioClip = clips_->LoadEffect(strTDLand);
    tdCharacterDeadCollisionAudioClip = clips_->LoadEffect(strTDCharacterDeadCollision);
    tdCoinAudioClip = clips_->LoadEffect(strTDCoin);
    tdScoreAudioClip = clips_->LoadEffect(strTDScore);
    // Array order is meaningful: GetJumpClipIndex maps a stronger jump to a higher index.
    for (int i = 0; i < JumpClipCount; ++i)
        arrTDJumpAudioClip[static_cast<size_t>(i)] =
            clips_->LoadEffect(arrStrTDJump[static_cast<size_t>(i)]);
    buyCoinAudioClip = clips_->LoadEffect(strBuyCoin);
    characterUnlockAudioClip = clips_->LoadEffect(strCharacterUnlock);
    renewBestScoreAudioClip = clips_->LoadEffect(strRenewBestScore);

    arrBGMAudioClip = clips_->LoadFolder(strBGMFolder);
    const int count = static_cast<int>(arrBGMAudioClip.size());
    // Only the first track is random; after it the list is played in order, so with three tracks a
    // start at 2 gives 2, 0, 1, 2. For an empty folder the 0 is never used as an index, since
    // ReplaceBGM returns first.
    bgmAudioClipIndex = count > 0 ? engine().random().Range(0, count) : 0;

    beatDetector_ = &Ensure<platform::BeatDetector>(gameObject());
    beatDetector_->SetCallback([this](platform::BeatBand band) {
        ZuBeatEventInfo info;
        // The band is carried over by its number, so both enums must keep matching values.
        info.type = static_cast<ZuBeatEventInfo::Type>(static_cast<int>(band));
        OnBeatDetected(info);
    });
}

void ZuSoundManager::Start() {
    // Without a data manager the volume is full. It is set before ReplaceBGM so that the first
    // track begins at the right loudness.
    SetSoundVolume(ZuDataManager::Instance ? ZuDataManager::Instance->soundVolume() : 1.0f);
    ReplaceBGM();
}

void ZuSoundManager::StartPlayBeginState() {
    if (!audioSource || arrBGMAudioClip.empty())
        return;
    // Restarts the wait for the current track without changing the track. The old routine is
    // stopped first, because two waits running together would each call ReplaceBGM and skip a
    // track.
    engine().routines().Stop(this, "EnuBGMReplace");
    engine().routines().Start(this, "EnuBGMReplace", EnuBGMReplace());
}

void ZuSoundManager::StartResultBeginState() {
    if (ZuDataManager::Instance && ZuDataManager::Instance->isLastPlayScoreBest())
        PlaySoundRenewBestScore();
}

void ZuSoundManager::PlaySoundFX(const engine::AudioClip* clip, float volumeShare) {
    // A paused state drops the effect before the trace is written, so the trace holds no sound for
    // it. A missing audio source, in contrast, still leaves a trace entry.
    if (isBGMPaused || !clip)
        return;
    if (audioSource)
        audioSource->PlayOneShot(clip, volumeShare);
    engine().trace().Event("sound").Str("clip", clip->path).Num("volume", volumeShare);
}

void ZuSoundManager::PlaySoundUIClickWarning() {
    PlaySoundFX(uiClickWarningAudioClip, 1.0f);
}
void ZuSoundManager::PlaySoundUIClickNormal() {
    PlaySoundFX(uiClickNormalAudioClip, 1.0f);
}
void ZuSoundManager::PlaySoundTDStep(float volume) {
    PlaySoundFX(tdStepAudioClip, volume);
}
void ZuSoundManager::PlaySoundTDLand() {
    PlaySoundFX(tdLandAudioClip, 1.0f);
}
void ZuSoundManager::PlaySoundTDCharacterDeadCollision() {
    PlaySoundFX(tdCharacterDeadCollisionAudioClip, 1.0f);
}
void ZuSoundManager::PlaySoundTDCoin() {
    PlaySoundFX(tdCoinAudioClip, 1.0f);
}
void ZuSoundManager::PlaySoundTDScore() {
    PlaySoundFX(tdScoreAudioClip, 1.0f);
}
void ZuSoundManager::PlaySoundBuyCoin() {
    PlaySoundFX(buyCoinAudioClip, 1.0f);
}
void ZuSoundManager::PlaySoundCharacterUnlock() {
    PlaySoundFX(characterUnlockAudioClip, 1.0f);
}
void ZuSoundManager::PlaySoundRenewBestScore() {
    PlaySoundFX(renewBestScoreAudioClip, 1.0f);
}

int ZuSoundManager::GetJumpClipIndex(float powerPercent) {
    // A power of 0.6 gives 2.4 and so index 2. Full power gives 4, which the next line lowers to
    // the last clip if there are fewer than five; -0.5 gives -2 and is raised to 0.
    const int index = static_cast<int>(4.0f * powerPercent);  // truncates toward zero
    return index < 0 ? 0 : (index > JumpClipCount - 1 ? JumpClipCount - 1 : index);
}

void ZuSoundManager::PlaySoundTDJump(float powerPercent) {
    PlaySoundFX(arrTDJumpAudioClip[static_cast<size_t>(GetJumpClipIndex(powerPercent))], 1.0f);
}

void ZuSoundManager::SetSoundVolume(float volume) {
    if (audioSource)
        audioSource->SetVolume(volume);
}

void ZuSoundManager::StopBGM() {
    isBGMPaused = true;
    if (audioSource)
        audioSource->Pause();
    // The wait has to end with the pause, or it would run out, start the next track and clear
    // isBGMPaused.
    engine().routines().Stop(this, "EnuBGMReplace");
}

void ZuSoundManager::PlayBGM() {
    isBGMPaused = false;
    if (!audioSource)
        return;
    audioSource->Play();
    // The routine measures what is left of the track from the source's position, so a fresh one is
    // needed after a pause.
    engine().routines().Stop(this, "EnuBGMReplace");
    if (!arrBGMAudioClip.empty())
        engine().routines().Start(this, "EnuBGMReplace", EnuBGMReplace());
}

void ZuSoundManager::ReplaceBGM() {
    if (!audioSource || arrBGMAudioClip.empty())
        return;
    audioSource->Stop();
    const engine::AudioClip* clip = arrBGMAudioClip[static_cast<size_t>(bgmAudioClipIndex)];
    audioSource->SetClip(clip);
    // Moves on after the clip was taken, so the index names the track to come. With three tracks 2
    // wraps to 0, and a single track repeats. The check for an empty list above keeps the divisor
    // from being zero.
    bgmAudioClipIndex = (bgmAudioClipIndex + 1) % static_cast<int>(arrBGMAudioClip.size());
    isBGMPaused = false;
    audioSource->Play();
    // Kept in the manager as well, so the title is known even when no home panel exists to show
    // it.
    bgmTitle_ = clip->name;
    if (ZuUIHomePanel::Instance)
        ZuUIHomePanel::Instance->SetBGMTitle(bgmTitle_);
    engine().trace().Event("bgm").Str("title", clip->name);
    engine().routines().Stop(this, "EnuBGMReplace");
    engine().routines().Start(this, "EnuBGMReplace", EnuBGMReplace());
}

engine::Routine ZuSoundManager::EnuBGMReplace() {
    const engine::AudioClip* clip = audioSource->clip();
    const double length = clip ? clip->length : 0.0;
    bool waited = false;
    // Waits in two steps: first until BGMEndCheckLead seconds before the end, then for what is
    // really left. A negative result means the track is already within the lead, and this step is
    // skipped.
    double delay = length - audioSource->time() - BGMEndCheckLead;
    if (delay > 0.0) {
        co_await engine::WaitForSeconds(delay);
        waited = true;
    }
    // Measured anew from the source, because playback may have drifted from the waited time: at
    // 177.5 of 180 seconds it waits another 2.5.
    delay = length - audioSource->time();
    if (delay > 0.0) {
        co_await engine::WaitForSeconds(delay);
        waited = true;
    }
    // A track with no length never turns the playlist in a loop within one frame.
    if (!waited)
        co_await engine::NextFrame();
    // Must stay the last step: ReplaceBGM stops the routine of this name, which is this one, and
    // starts its successor.
    ReplaceBGM();
}

void ZuSoundManager::OnBeatDetected(const ZuBeatEventInfo& eventInfo) {
    // Traced before the container is looked up, so beats are recorded even when there is no
    // platform to show them.
    engine().trace().Event("beat").Str("type", BeatName(eventInfo.type));
    if (ZuTDPlatformContainer::Instance)
        ZuTDPlatformContainer::Instance->PlayBeatDetectFX(eventInfo);
}

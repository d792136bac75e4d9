/*
 * Answers a tap on the pause overlay with a click sound, when there is a sound manager, and asks
 * the game manager to resume; the overlay does not hide itself here.
 */
#include "world/player/ZuUIPlayPauseContainer.h"

#include "audio/ZuSoundManager.h"
#include "game/ZuGameManager.h"

void ZuUIPlayPauseContainer::OnClick() {
    if (ZuSoundManager::Instance) {
        ZuSoundManager::Instance->PlaySoundFX(ZuSoundManager::Instance->uiClickNormalAudioClip,
                                              1.0f);
    }
    if (ZuGameManager::Instance)
        ZuGameManager::Instance->ResumePlayState();
}

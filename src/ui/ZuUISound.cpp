#include "ui/ZuUISound.h"

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"

void ZuUISound::ClickNormal(engine::Engine& engine) {
    engine.trace().Event("click").Str("kind", "normal");
    if (ZuSoundManager::Instance) {
        ZuSoundManager::Instance->PlaySoundFX(ZuSoundManager::Instance->uiClickNormalAudioClip,
                                              1.0f);
    }
}

void ZuUISound::ClickWarning(engine::Engine& engine) {
    engine.trace().Event("click").Str("kind", "warning");
    // The sound manager has no warning clip yet; it is played here once it has one.
}

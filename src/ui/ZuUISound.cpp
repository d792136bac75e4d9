/*
 * Writes the trace event before looking for the sound manager, so a run without one still records
 * which click was asked for.
 */
#include "ui/ZuUISound.h"

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"

void ZuUISound::ClickNormal(engine::Engine& engine) {
    engine.trace().Event("click").Str("kind", "normal");
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlaySoundUIClickNormal();
}

void ZuUISound::ClickWarning(engine::Engine& engine) {
    engine.trace().Event("click").Str("kind", "warning");
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlaySoundUIClickWarning();
}

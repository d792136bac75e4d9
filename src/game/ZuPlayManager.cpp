/*
 * Counts waves and passes their starts and ends to the world container. Ending a wave starts a
 * named routine that begins the next one, and the dead state stops it by that name.
 */
#include "game/ZuPlayManager.h"

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "game/ZuGameManager.h"
#include "world/scenery/ZuTDContainer.h"

void ZuPlayManager::StartPlayWaveBeginState() {
    // The delayed start may arrive after play has moved on, so the state is tested here.
    if (!ZuGameManager::Instance || ZuGameManager::Instance->currGameState != ZuGameState::Play) {
        return;
    }
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->StartPlayWaveBeginState();
}

void ZuPlayManager::StartPlayWaveEndState() {
    wave += 1;
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->StartPlayWaveEndState();
    engine().routines().Start(this, "EnuStartPlayWaveBeginState", EnuStartPlayWaveBeginState());
}

void ZuPlayManager::StartPlayDeadBeginState() {
    engine().routines().Stop(this, "EnuStartPlayWaveBeginState");
}

engine::Routine ZuPlayManager::EnuStartPlayWaveBeginState() {
    co_await engine::WaitForSeconds(0.5);
    StartPlayWaveBeginState();
}

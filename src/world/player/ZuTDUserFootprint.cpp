/*
 * Moves one particle system between two parents, the player container on the ground and the cube
 * in the air, and changes its start speed and lifetime at each switch. Create records the resting
 * pose that the later states return to, so it must run first. On the ground Update slides the
 * trail along with the cube, while a tween started with each play raises the emission rate.
 * Without a particle system the object still moves, but the emission steps do nothing.
 */
#include "world/player/ZuTDUserFootprint.h"

#include "engine/core/Engine.h"
#include "game/ZuGameManager.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDUserContainer.h"

namespace {
ZuTDCharacter* Character() {
    return ZuTDUserContainer::Instance ? ZuTDUserContainer::Instance->character() : nullptr;
}
}  // namespace

void ZuTDUserFootprint::Create() {
    // The pose is recorded before the particle system is looked up, so the early return below
    // still leaves Update and SetParentUser with valid values.
    vec3LocalPos = transform().localPosition();
    vec3InitLocalPos = vec3LocalPos;
    vec3InitLocalEulerAngles = transform().localEulerAngles();
    footprintPS = gameObject().GetComponent<engine::ParticleSystem>();
    if (!footprintPS) {
        engine().log().Error("ZuTDUserFootprint/Create() \"{}\" has no ParticleSystem",
                             gameObject().Path());
        return;
    }
    footprintPSMainModule = &footprintPS->main;
    // A copy of the asset's range: the parent switches change only its maximum and write it back,
    // so the asset's minimum survives.
    startSpeed = footprintPSMainModule->startSpeed;
    footprintPSEmissionModule = &footprintPS->emission;
}

void ZuTDUserFootprint::Update() {
    if (!ZuGameManager::Instance)
        return;
    const ZuGameState s = ZuGameManager::Instance->currGameState;
    if (s != ZuGameState::PlayBegin && s != ZuGameState::Play)
        return;
    const ZuTDCharacter* character = Character();
    // In the air the trail is a child of the cube and is carried by it, so writing a ground
    // position would pull it away.
    if (!character || character->isJumping())
        return;
    // Only x changes; y and z stay at rest. With a resting x of -0.5 and the cube at 12, the trail
    // sits at 11.5.
    vec3LocalPos.x = vec3InitLocalPos.x + character->GetPosX();
    transform().SetLocalPosition(vec3LocalPos);
}

void ZuTDUserFootprint::StartPlayBeginState() {
    if (!footprintPS)
        return;
    // The ramp starts only after its delay, so without this the rate left by the previous play, up
    // to 100, would stay in force until then.
    SetRateOverTime(0.0f);
    // A ramp still running from an earlier play would otherwise keep writing its own rate
    // alongside the new one.
    engine().tweens().Cancel(emissionTweenId_);
    emissionTweenId_ = engine()
                           .tweens()
                           .Value(&gameObject(), 0.0f, EmissionRiseRate, EmissionRiseDuration,
                                  [this](float rate) { SetRateOverTime(rate); })
                           .SetEase(engine::Ease::Linear)
                           .SetDelay(EmissionDelay)
                           .SetOnComplete([this] { SetRateOverTime(EmissionFullRate); })
                           .id();
    footprintPS->Play(true);
}

// Stops new particles only; those already in the air live on until StartPlayEndState clears them.
void ZuTDUserFootprint::StartPlayDeadBeginState() {
    if (footprintPS)
        footprintPS->Stop(true, engine::ParticleStopBehavior::StopEmitting);
}

void ZuTDUserFootprint::StartPlayEndState() {
    if (footprintPS)
        footprintPS->Clear(true);
    // Back under the container first, so the ground line is measured in its space.
    SetParentUser();
    transform().SetLocalPosition(vec3InitLocalPos);
    vec3LocalPos = vec3InitLocalPos;
}

void ZuTDUserFootprint::SetParentCharacter() {
    if (ZuTDCharacter* character = Character())
        gameObject().SetParent(&character->gameObject(), true);
    if (!footprintPSMainModule)
        return;
    startSpeed.max = JumpStartSpeedMax;
    footprintPSMainModule->startSpeed = startSpeed;
    footprintPSMainModule->startLifetime = {JumpStartLifeTime, JumpStartLifeTime};
}

void ZuTDUserFootprint::SetParentUser() {
    if (ZuTDUserContainer::Instance)
        gameObject().SetParent(&ZuTDUserContainer::Instance->gameObject(), true);
    // Undoes any turn picked up while riding on the cube.
    transform().SetLocalEulerAngles(vec3InitLocalEulerAngles);
    if (!footprintPSMainModule)
        return;
    // On the ground the maximum becomes 0, not the asset's own value.
    startSpeed.max = 0.0f;
    footprintPSMainModule->startSpeed = startSpeed;
    footprintPSMainModule->startLifetime = {RunStartLifeTime, RunStartLifeTime};
}

void ZuTDUserFootprint::SetRateOverTime(float rate) {
    if (footprintPSEmissionModule)
        footprintPSEmissionModule->rateOverTime = rate;
}

#include "world/scenery/ZuTDBgPS.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

void ZuTDBgPS::Create() {
    ps = gameObject().GetComponent<engine::ParticleSystem>();
    if (!ps) {
        engine().log().Warning("ZuTDBgPS: no particle system on \"{}\"", gameObject().Path());
        return;
    }
    forceOverLifetime = &ps->forceOverLifetime;
    // The push is this layer's whole purpose, so the force is on whatever the asset says.
    forceOverLifetime->enabled = true;
    forceOverLifetime->xMultiplier = 0.0f;
}

void ZuTDBgPS::SetForceOverLifeTimeMultiplierX(float x) {
    if (forceOverLifetime)
        forceOverLifetime->xMultiplier = x;
}

float ZuTDBgPS::GetForceOverLifeTimeMultiplierX() const {
    return forceOverLifetime ? forceOverLifetime->xMultiplier : 0.0f;
}

/*
 * Finds three named child layers and drives one shared sideways force on them through a tween held
 * on this object. Create has to run before the state methods, because the layer pointers are null
 * until then and null layers are skipped.
 */
#include "world/scenery/ZuTDBgPSContainer.h"

#include "engine/core/Engine.h"
#include "world/scenery/ZuTDBgPS.h"

ZuTDBgPS* ZuTDBgPSContainer::FindLayer(const char* name) {
    engine::GameObject* child = gameObject().Find(name);
    ZuTDBgPS* layer = child ? child->GetComponent<ZuTDBgPS>() : nullptr;
    if (!layer) {
        engine().log().Warning("ZuTDBgPSContainer: no \"{}\" layer under \"{}\"", name,
                               gameObject().Path());
        return nullptr;
    }
    layer->Create();
    return layer;
}

void ZuTDBgPSContainer::Create() {
    bigPS = FindLayer("Big PS");
    middlePS = FindLayer("Middle PS");
    smallPS = FindLayer("Small PS");
}

void ZuTDBgPSContainer::SetForceOverLifeTimeMultiplierX(float x) {
    for (ZuTDBgPS* layer : {bigPS, middlePS, smallPS}) {
        if (layer)
            layer->SetForceOverLifeTimeMultiplierX(x);
    }
}

void ZuTDBgPSContainer::TweenPush(float from, float to, float duration) {
    // A death during the 5 s push would otherwise leave two tweens writing the force at once.
    engine().tweens().CancelAll(&gameObject());
    engine()
        .tweens()
        .Value(&gameObject(), from, to, duration,
               [this](float x) { SetForceOverLifeTimeMultiplierX(x); })
        .SetEase(engine::Ease::Linear);
}

void ZuTDBgPSContainer::StartPlayBeginState() {
    TweenPush(0.0f, MaxForceOverLifeTimeMultiplierX, PushDuration);
}

void ZuTDBgPSContainer::StartPlayDeadBeginState() {
    // Dying 2 s into the push, at a force of -2, therefore jumps to -5 before falling to 0.
    TweenPush(MaxForceOverLifeTimeMultiplierX, 0.0f, RestDuration);
}

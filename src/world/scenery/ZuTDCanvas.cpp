#include "world/scenery/ZuTDCanvas.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/core/Engine.h"
#include "world/scenery/ZuTDCamera.h"
#include "world/scenery/ZuTDCanvasPlayCurrScore.h"

void ZuTDCanvas::Create() {
    engine::GameObject* child = gameObject().Find(strCurrScoreName);
    currScore_ = child ? child->GetComponent<ZuTDCanvasPlayCurrScore>() : nullptr;
    if (!currScore_) {
        engine().log().Warning("ZuTDCanvas: no \"{}\" score under \"{}\"", strCurrScoreName,
                               gameObject().Path());
        return;
    }
    currScore_->Hide(false);
}

void ZuTDCanvas::StartPlayBeginState() {
    if (currScore_)
        currScore_->StartPlayBeginState();
}

void ZuTDCanvas::StartResultBeginState() {
    if (currScore_)
        currScore_->StartResultBeginState();
}

void ZuTDCanvas::LateUpdate() {
    if (!ZuTDCamera::Instance)
        return;
    // On the camera's line of sight at the canvas's own depth: centred across the screen, and
    // turned as the camera is, so the number faces the player square instead of edge-on to a
    // camera that looks along the row at a slant.
    const engine::Transform& cam = ZuTDCamera::Instance->transform();
    const glm::vec3 forward = cam.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    if (std::abs(forward.z) < 1e-3f)
        return;
    glm::vec3 p = transform().position();
    p.x = cam.position().x + (p.z - cam.position().z) * forward.x / forward.z;
    transform().SetPosition(p);
    transform().SetRotation(cam.rotation());
}

/*
 * Runs three endless tweens on two child objects: a turn and an alpha pulse on one, a scale pulse
 * on the other. Awake finds the children and records the image's colour, Show starts the tweens
 * and Hide stops them. A missing child just drops its part of the effect.
 */
#include "ui/ZuUIFocusEffectBg.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

void ZuUIFocusEffectBg::Configure(const nlohmann::json& params) {
    // A key left out keeps the value the field already holds.
    rotateDuration = params.value("rotateDuration", rotateDuration);
    rotateAlphaDuration = params.value("rotateAlphaDuration", rotateAlphaDuration);
    minRotateAlpha = params.value("minRotateAlpha", minRotateAlpha);
    maxRotateAlpha = params.value("maxRotateAlpha", maxRotateAlpha);
    scaleDuration = params.value("scaleDuration", scaleDuration);
    scaleSizeMin = params.value("scaleSizeMin", scaleSizeMin);
    scaleSizeMax = params.value("scaleSizeMax", scaleSizeMax);
}

void ZuUIFocusEffectBg::Awake() {
    rotObj = gameObject().Find("Rotate");
    scaleObj = gameObject().Find("Scale");
    if (rotObj)
        rotImg = rotObj->GetComponent<engine::Image>();
    if (rotImg)
        rotColor = rotImg->color;
}

void ZuUIFocusEffectBg::Show() {
    gameObject().SetActive(true);
    engine::TweenManager& tw = engine().tweens();
    if (rotObj) {
        // The tweens loop forever, so an earlier Show must be cleared first or a second call would
        // stack another set on the object.
        tw.CancelAll(rotObj);
        engine::Transform& t = rotObj->transform();
        t.SetLocalEulerAngles(glm::vec3(0.0f));
        tw.Value(rotObj, 0.0f, 360.0f, rotateDuration, [&t](float z) {
              t.SetLocalEulerAngles({0.0f, 0.0f, z});
          }).SetLoops(-1, engine::LoopType::Restart);
        // PingPong plays every other loop backwards: with 1 s per loop, 0.25 to 1 and back takes 2
        // s.
        tw.Value(rotObj, minRotateAlpha, maxRotateAlpha, rotateAlphaDuration, [this](float a) {
              if (rotImg)
                  rotImg->color = {rotColor.r, rotColor.g, rotColor.b, a};
          }).SetLoops(-1, engine::LoopType::PingPong);
    }
    if (scaleObj) {
        tw.CancelAll(scaleObj);
        engine::Transform& t = scaleObj->transform();
        t.SetLocalScale(glm::vec3(scaleSizeMin));
        tw.Scale(t, glm::vec3(scaleSizeMax), scaleDuration)
            .SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::PingPong);
    }
}

void ZuUIFocusEffectBg::Hide() {
    if (rotObj)
        engine().tweens().CancelAll(rotObj);
    if (scaleObj)
        engine().tweens().CancelAll(scaleObj);
    gameObject().SetActive(false);
}

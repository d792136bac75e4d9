/*
 * Keeps the jump arc as a fixed array of points and hands the whole array to the line renderer
 * after each change. The two setters place only the end points; FillCurve then derives the points
 * between them from those ends and the curve strength. Create must run first to find the renderer:
 * without one the points are still computed, but nothing is drawn.
 */
#include "world/player/ZuTDJumpDistanceBar.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Easing.h"
#include "game/ZuGlobalFunctions.h"

namespace {
constexpr size_t kLast = ZuTDJumpDistanceBar::PointCount - 1;
}  // namespace

void ZuTDJumpDistanceBar::Create() {
    lineRenderer = gameObject().GetComponent<engine::LineRenderer>();
    if (!lineRenderer) {
        engine().log().Error("ZuTDJumpDistanceBar/Create() \"{}\" has no LineRenderer",
                             gameObject().Path());
        return;
    }
    // Gives SetTexture a material to write to; the renderer then points into this component, so
    // the component has to outlive that use.
    if (!lineRenderer->sharedMaterial)
        lineRenderer->sharedMaterial = &ownMaterial_;
    sharedMaterial = lineRenderer->sharedMaterial;
    lineRenderer->SetPositionCount(PointCount);
    lineRenderer->startColor = color_;
    lineRenderer->endColor = color_;
    arrVec3Pos[0] = {0.0f, 0.5f, -0.6f};
    arrVec3Pos[kLast] = {0.0f, MinBottomPosY, -0.6f};
    SetAlphaPercent(0.0f);
}

void ZuTDJumpDistanceBar::SetStartEndPos(const glm::vec3& vec3StartPos, const glm::vec3& vec3EndPos,
                                         float curveStrength) {
    arrVec3Pos[0] = vec3StartPos;
    arrVec3Pos[kLast] = vec3EndPos;
    FillCurve(curveStrength);
}

// Writes x and y only, so both ends keep the z they had before, -0.6 after Create.
void ZuTDJumpDistanceBar::SetStartEnd(float startPosX, float startPosY, float endPosX,
                                      float distance, float curveStrength) {
    glm::vec3& start = arrVec3Pos[0];
    glm::vec3& end = arrVec3Pos[kLast];
    start.x = startPosX;
    start.y = startPosY;
    end.x = endPosX;
    end.y = MinBottomPosY;
    // Rescales the chord, which can take the end off the ground line: from (0, 4.1) to (3, 0.1) at
    // equal z the length is 5, so a distance of 10 moves the end to (6, -3.9).
    if (distance > 0.0f) {
        const glm::vec3 chord = end - start;
        const float length = glm::length(chord);
        // Without a direction there is nowhere to push the end to.
        if (length > 0.0f)
            end = start + chord * (distance / length);
    }
    FillCurve(curveStrength);
}

void ZuTDJumpDistanceBar::FillCurve(float curveStrength) {
    const glm::vec3 s = arrVec3Pos[0];
    const glm::vec3 e = arrVec3Pos[kLast];
    // At right angles to the chord in the x-y plane, upward when the end lies ahead.
    glm::vec3 normal = glm::cross(s - e, glm::vec3(0.0f, 0.0f, 1.0f));
    const float length = glm::length(normal);
    // Ends that coincide in x and y give a zero normal, and dividing by its length would fill the
    // points with NaN.
    normal = length > 0.0f ? normal / length : glm::vec3(0.0f);
    const glm::vec3 p1 = s + normal * curveStrength;
    for (size_t i = 1; i < kLast; ++i) {
        // InCirc crowds the samples towards the start: the middle point, i = 7, has t of about
        // 0.13 instead of 0.5. The end is passed twice, so p1 alone bows the curve.
        const float t = engine::EaseValue(engine::Ease::InCirc,
                                          static_cast<float>(i) / static_cast<float>(kLast));
        arrVec3Pos[i] = ZuGlobalFunctions::CalculateCubicBezierPoint(t, s, p1, e, e);
    }
    if (lineRenderer)
        lineRenderer->SetPositions(arrVec3Pos.data(), PointCount);
}

// The argument is a factor, not hundredths: 0.5 gives half opacity.
void ZuTDJumpDistanceBar::SetAlphaPercent(float percent) {
    color_.a = Alpha * percent;
    if (!lineRenderer)
        return;
    lineRenderer->startColor = color_;
    lineRenderer->endColor = color_;
}

void ZuTDJumpDistanceBar::SetTexture(const engine::Texture* texture) {
    if (sharedMaterial)
        sharedMaterial->SetTexture("_MainTex", texture);
}

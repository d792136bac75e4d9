// ZuTDJumpDistanceBar: the jump arc, a polyline of exactly 15 points from the cube to where the
// charged jump aims. Point 0 is always the given start and point 14 the given end; the points
// between lie on a curve bowed by the curve strength (straight at 0). The points are rewritten
// in place, so moving the arc every frame allocates nothing.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class LineRenderer;
struct Texture;
}  // namespace engine

class ZuTDJumpDistanceBar : public engine::Component {
  public:
    static constexpr int PointCount = 15;
    static constexpr float MinBottomPosY = 0.1f;

    void Create();
    void SetStartEndPos(const glm::vec3& vec3StartPos, const glm::vec3& vec3EndPos,
                        float curveStrength);
    // Start and end by coordinates; the end lies on the ground line. A positive distance
    // pushes the end along the same direction to that distance from the start.
    void SetStartEnd(float startPosX, float startPosY, float endPosX, float distance,
                     float curveStrength);
    void SetAlphaPercent(float percent);
    void SetTexture(const engine::Texture* texture);

    const glm::vec3& point(int index) const { return arrVec3Pos[static_cast<size_t>(index)]; }
    const glm::vec4& color() const { return color_; }

  private:
    static constexpr float Alpha = 1.0f;

    void FillCurve(float curveStrength);

    engine::Material* sharedMaterial = nullptr;
    engine::LineRenderer* lineRenderer = nullptr;
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<glm::vec3, PointCount> arrVec3Pos{};
    // Used when the renderer comes without a material of its own.
    engine::Material ownMaterial_;
};

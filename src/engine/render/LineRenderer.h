// LineRenderer: a textured polyline through a fixed number of points in world space, with a
// colour at each end blended along its length.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Material;

class LineRenderer : public Component {
  public:
    Material* sharedMaterial = nullptr;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    float width = 0.3f;

    // Sets the number of points (storage is reserved once; no allocation when it shrinks or
    // returns to a size it had).
    void SetPositionCount(int count);
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPosition(int index, const glm::vec3& p);
    // Copies `count` points (at most positionCount()).
    void SetPositions(const glm::vec3* points, int count);
    const glm::vec3& GetPosition(int index) const { return positions_[static_cast<size_t>(index)]; }
    void Configure(const nlohmann::json& params) override;  // "positionCount", "width"

  private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine

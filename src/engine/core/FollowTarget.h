// FollowTarget: keeps its object at a fixed offset from another object along chosen world
// axes, after that object has moved in the frame. The offset is the one they have when the
// follower starts; the target is found by path under the follower's parent. Scenery that must
// stay in view (background particles) follows the camera with it.
#pragma once

#include <glm/vec3.hpp>

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Transform;

class FollowTarget : public Component {
  public:
    std::string targetPath;
    glm::vec3 axes{1.0f, 0.0f, 0.0f};  // 1 on an axis that follows, 0 on one that stays

    // Template parameters: "target" (path under the parent), "axes": [x, y, z].
    void Configure(const nlohmann::json& params) override;
    void Start() override;
    // Objects later in the tree than their target see it already moved.
    void LateUpdate() override;

  private:
    Transform* target_ = nullptr;
    glm::vec3 offset_{0.0f};
};

}  // namespace engine

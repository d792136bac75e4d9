// Camera: a perspective view of the world from its object, looking along the object's
// forward (+z) axis; and PostEffect, a switchable full-screen effect drawn after it.
// The lens is set for a reference shape (9:16 portrait): on a screen taller than that the
// view keeps its width and shows more above and below; on a wider one it keeps its height
// and shows more at the sides. So whatever the screen, the reference view is all on it.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Transform;

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;             // vertical, degrees, on a screen of the reference shape
    float referenceAspect = 9.0f / 16.0f;  // width / height
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The vertical field of view in degrees on a screen of `aspect` (width / height).
    float VerticalFieldOfView(float aspect) const;
    // Left-handed, depth -1..1, as the renderer draws.
    glm::mat4 Projection(float aspect) const;
    // From the world into the view of a camera placed at `t` (looking along its +z, y up).
    static glm::mat4 View(const Transform& t);

    // Template parameters: "fieldOfView", "referenceAspect", "nearClip", "farClip".
    void Configure(const nlohmann::json& params) override;
};

class PostEffect : public Component {
  public:
    // Graphics memory of the device in MB, as the effect's quality check reads it.
    int GraphicsMemoryMB() const;
};

}  // namespace engine

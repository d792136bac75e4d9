// Camera: a perspective view of the world from its object, looking along the object's
// forward (+z) axis; and PostEffect, a switchable full-screen effect drawn after it.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class PostEffect : public Component {
  public:
    // Graphics memory of the device in MB, as the effect's quality check reads it.
    int GraphicsMemoryMB() const;
};

}  // namespace engine

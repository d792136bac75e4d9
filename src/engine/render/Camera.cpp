/*
 * Turns the lens settings and a transform into projection and view matrices, and reads those
 * settings from JSON.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

float Camera::VerticalFieldOfView(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    // The negated comparisons also catch NaN, which falls back to the plain angle.
    if (!(aspect > 0.0f) || !(referenceAspect > 0.0f) || aspect >= referenceAspect)
        return fov;
    // Taller than the reference: widen the vertical angle so the width stays.
    const float halfTan = std::tan(glm::radians(fov) * 0.5f) * referenceAspect / aspect;
    // With 60 degrees and a reference of 0.5625, an aspect of 0.45 scales the half tangent from
    // 0.577 to 0.722, giving about 71.6 degrees.
    return std::min(glm::degrees(2.0f * std::atan(halfTan)), 179.0f);
}

glm::mat4 Camera::Projection(float aspect) const {
    const float a = aspect > 0.0f ? aspect : referenceAspect;
    // The near plane must stay above zero and the far plane beyond it, or the matrix would divide
    // by zero.
    const float nearZ = std::max(nearClip, 1e-3f);
    return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView(a)), a, nearZ,
                                 std::max(farClip, nearZ + 1e-2f));
}

glm::mat4 Camera::View(const Transform& t) {
    const glm::quat rot = t.rotation();
    const glm::vec3 pos = t.position();
    return glm::lookAtLH(pos, pos + rot * glm::vec3(0, 0, 1), rot * glm::vec3(0, 1, 0));
}

// A key that is missing or not a number keeps the field's current value.
void Camera::Configure(const nlohmann::json& params) {
    const auto read = [&params](const char* key, float& value) {
        if (auto it = params.find(key); it != params.end() && it->is_number())
            value = it->get<float>();
    };
    read("fieldOfView", fieldOfView);
    read("referenceAspect", referenceAspect);
    read("nearClip", nearClip);
    read("farClip", farClip);
}

int PostEffect::GraphicsMemoryMB() const {
    return engine().device().graphicsMemoryMB;
}

}  // namespace engine

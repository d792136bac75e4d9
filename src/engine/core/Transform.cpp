/*
 * Converts between stored local values and world values by recursing up the parent chain until an
 * object has no parent. The world setters go through the parent's inverse and store a local
 * result, so children move along with their parent. Nothing is cached, so each world read costs a
 * walk to the top.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Brings an angle into the range from 0 up to 360: -90 gives 270 and 725 gives 5. fmod keeps the
// sign of its input, hence the added turn.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // Values a hair below 360 print and compare better as 0.
    if (d > 359.9995f)
        d = 0.0f;
    return d;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. EulerFromQuat inverts exactly this product, so the two must
    // change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& qIn) {
    // Inverse of R = Ry * Rx * Rz. With m = mat3(q) (column major, m[col][row]):
    // m[2][1] = -sin(x); m[2][0] = cos(x) sin(y); m[2][2] = cos(x) cos(y);
    // m[0][1] = cos(x) sin(z); m[1][1] = cos(x) cos(z).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Rounding can push the element slightly past 1, where asin would return NaN.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn about the vertical into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // With x at 90, only y - z matters: y = 50, z = 20 comes back as y = 30, z = 0, the same
        // rotation.
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the columns makes scale act before rotation, in the object's own axes.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

glm::mat4 Transform::localToWorld() const {
    const Transform* p = parent();
    return p ? p->localToWorld() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Needs a nonzero scale on every axis up the chain, since the matrix has no inverse otherwise.
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // The axis may have any length except zero, which cannot be normalized.
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    const glm::vec3 pos = position();
    SetPosition(point + q * (pos - point));
    SetRotation(q * rotation());
}

void Transform::RotateLocal(const glm::vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; RotateAround multiplies on the
    // left for world axes.
    localRotation_ = glm::normalize(localRotation_ * QuatFromEuler(degrees));
}

}  // namespace engine

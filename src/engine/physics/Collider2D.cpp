#include "engine/physics/Collider2D.h"
#include "engine/resources/JsonParams.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

// The shape lies in its object's local x-y plane; the world sees its outline on the world's
// x-y plane under the object's whole transform (rotation about every axis, scale). A rectangle
// turned about x or y thus narrows, and one turned edge-on has no width.
struct Placement {
    glm::vec2 center;
    float angleDegrees;  // of the local x axis on the plane
    glm::vec2 scale;     // world length of one local unit along x, and across it along y
};

Placement Place(const Transform& t, const glm::vec2& offset) {
    const glm::mat4 m = t.localToWorld();
    const glm::vec4 c = m * glm::vec4(offset.x, offset.y, 0.0f, 1.0f);
    const glm::vec2 ax(m[0].x, m[0].y), ay(m[1].x, m[1].y);
    const float lx = glm::length(ax);
    Placement p;
    p.center = {c.x, c.y};
    if (lx > 1e-6f) {
        const glm::vec2 dir = ax / lx;
        p.angleDegrees = glm::degrees(std::atan2(dir.y, dir.x));
        // Only the part of the local y axis across the x axis widens the shape.
        p.scale = {lx, std::abs(dir.x * ay.y - dir.y * ay.x)};
    } else {
        // Edge-on along x: the y axis alone gives the direction.
        p.angleDegrees = glm::degrees(std::atan2(ay.y, ay.x)) - 90.0f;
        p.scale = {0.0f, glm::length(ay)};
    }
    return p;
}

}  // namespace

void Collider2D::Configure(const nlohmann::json& params) {
    ReadVec2(params, "offset", offset);
    if (auto it = params.find("isTrigger"); it != params.end() && it->is_boolean())
        isTrigger = it->get<bool>();
}

void Collider2D::OnEnable() {
    engine().physics2D().Register(this);
}

void Collider2D::OnDisable() {
    engine().physics2D().Unregister(this);
}

WorldShape2D BoxCollider2D::WorldShape() const {
    const Placement p = Place(transform(), offset);
    WorldShape2D s;
    s.shape = ColliderShape::Box;
    s.center = p.center;
    s.angleDegrees = p.angleDegrees;
    s.halfSize = size * 0.5f * p.scale;
    return s;
}

void BoxCollider2D::Configure(const nlohmann::json& params) {
    Collider2D::Configure(params);
    ReadVec2(params, "size", size);
}

WorldShape2D CircleCollider2D::WorldShape() const {
    const Placement p = Place(transform(), offset);
    WorldShape2D s;
    s.shape = ColliderShape::Circle;
    s.center = p.center;
    s.angleDegrees = p.angleDegrees;
    // A circle stands for a ball: it keeps its round outline however it is turned.
    const glm::vec3 scale = transform().lossyScale();
    s.radius = radius * std::max(std::abs(scale.x), std::abs(scale.y));
    s.halfSize = glm::vec2(s.radius);
    return s;
}

void CircleCollider2D::Configure(const nlohmann::json& params) {
    Collider2D::Configure(params);
    if (auto it = params.find("radius"); it != params.end() && it->is_number())
        radius = it->get<float>();
}

WorldShape2D CapsuleCollider2D::WorldShape() const {
    const Placement p = Place(transform(), offset);
    WorldShape2D s;
    s.shape = ColliderShape::Capsule;
    s.center = p.center;
    s.angleDegrees = p.angleDegrees;
    s.halfSize = size * 0.5f * p.scale;
    s.direction = direction;
    // The caps' radius, for readers; the overlap tests derive it from halfSize.
    s.radius = direction == CapsuleDirection::Vertical ? s.halfSize.x : s.halfSize.y;
    return s;
}

void CapsuleCollider2D::Configure(const nlohmann::json& params) {
    Collider2D::Configure(params);
    ReadVec2(params, "size", size);
    if (auto it = params.find("direction"); it != params.end() && it->is_string())
        direction = it->get<std::string>() == "horizontal" ? CapsuleDirection::Horizontal
                                                           : CapsuleDirection::Vertical;
}

}  // namespace engine

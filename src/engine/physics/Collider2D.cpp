#include "engine/physics/Collider2D.h"
#include "engine/resources/JsonParams.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

struct Placement {
    glm::vec2 center;
    float angleDegrees;
    glm::vec2 scale;  // absolute world scale in x and y
};

Placement Place(const Transform& t, const glm::vec2& offset) {
    const glm::quat rot = t.rotation();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 axisX = rot * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 off = rot * glm::vec3(offset.x * scale.x, offset.y * scale.y, 0.0f);
    const glm::vec3 pos = t.position();
    return {glm::vec2(pos.x + off.x, pos.y + off.y), glm::degrees(std::atan2(axisX.y, axisX.x)),
            glm::vec2(std::abs(scale.x), std::abs(scale.y))};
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
    s.radius = radius * std::max(p.scale.x, p.scale.y);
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

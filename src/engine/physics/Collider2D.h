// Collider2D: a 2D trigger shape in the world's x-y plane, carried by a scene object. The shape
// is drawn in the object's local x-y plane; its world shape is that outline seen on the world's
// x-y plane under the object's whole world transform (position, rotation about every axis,
// scale), every physics step. A circle stays round (a ball's outline).
// The object's layer is the collider's layer. Active colliders are known to the engine's
// PhysicsWorld2D, which reports when two of them begin to overlap.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

enum class ColliderShape { Box, Circle, Capsule };
enum class CapsuleDirection { Vertical, Horizontal };

// A collider's shape in world space, as the overlap tests take it.
struct WorldShape2D {
    ColliderShape shape = ColliderShape::Box;
    glm::vec2 center{0.0f};
    float angleDegrees = 0.0f;  // rotation about z
    glm::vec2 halfSize{0.5f};   // box: half extents; capsule: half width and half height
    float radius = 0.5f;        // circle
    CapsuleDirection direction = CapsuleDirection::Vertical;
};

class Collider2D : public Component {
  public:
    bool isTrigger = true;
    glm::vec2 offset{0.0f};

    virtual ColliderShape shape() const = 0;
    // The shape now, from the object's world transform.
    virtual WorldShape2D WorldShape() const = 0;

    // Template parameters: "offset": [x, y], "isTrigger": bool, plus the shape's own.
    void Configure(const nlohmann::json& params) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld2D;
    int64_t physicsId_ = -1;  // given by the world while registered
};

class BoxCollider2D : public Collider2D {
  public:
    glm::vec2 size{1.0f};
    ColliderShape shape() const override { return ColliderShape::Box; }
    WorldShape2D WorldShape() const override;
    void Configure(const nlohmann::json& params) override;  // "size": [w, h]
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Circle; }
    WorldShape2D WorldShape() const override;
    void Configure(const nlohmann::json& params) override;  // "radius": r
};

class CapsuleCollider2D : public Collider2D {
  public:
    glm::vec2 size{1.0f, 2.0f};
    CapsuleDirection direction = CapsuleDirection::Vertical;
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    WorldShape2D WorldShape() const override;
    // "size": [w, h], "direction": "vertical" | "horizontal"
    void Configure(const nlohmann::json& params) override;
};

}  // namespace engine

// Euler angles, world/local conversion and rotation about an axis through a point.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {
using engine::Transform;

// Compares component by component, because rotations in float seldom land on round numbers. A
// failure is reported at these lines and not at the caller's.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(TransformTest, EulerRoundTrips) {
    const struct {
        const char* name;
        glm::vec3 euler;
    } kCases[] = {
        {"zero", {0, 0, 0}},    {"z quarter", {0, 0, 90}}, {"y only", {0, 45, 0}},
        {"x only", {30, 0, 0}}, {"mixed", {20, 130, 300}}, {"negative z", {0, 0, 270}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 back = Transform::EulerFromQuat(Transform::QuatFromEuler(c.euler));
        const glm::quat q1 = Transform::QuatFromEuler(c.euler);
        // Different Euler triples can describe the same turn, so the triples themselves are not
        // compared; both are turned into quaternions first.
        const glm::quat q2 = Transform::QuatFromEuler(back);
        // q and -q are the same rotation, hence the absolute value. For unit quaternions a dot
        // product of 1 or -1 means equal rotations.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f);
    }
}

TEST(TransformTest, ZRotationTurnsXTowardY) {
    engine::Engine e;
    auto& o = e.CreateObject("o");
    o.transform().SetLocalEulerAngles({0, 0, 90});
    ExpectVec(o.transform().rotation() * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(TransformTest, ChildWorldPositionGoesThroughParent) {
    engine::Engine e;
    auto& parent = e.CreateObject("p");
    parent.transform().SetLocalPosition({5, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = parent.CreateChild("c");
    child.transform().SetLocalPosition({1, 0, 0});
    // The parent's scale applies before its position: 5 + 2 * 1 = 7. Setting the world position
    // runs it backwards: (9 - 5) / 2 = 2.
    ExpectVec(child.transform().position(), {7, 0, 0});
    child.transform().SetPosition({9, 0, 0});
    ExpectVec(child.transform().localPosition(), {2, 0, 0});
}

TEST(TransformTest, RotateAroundPointMovesAndTurns) {
    engine::Engine e;
    auto& cube = e.CreateObject("cube");
    cube.transform().SetPosition({0, 0.5f, 0});
    // A quarter roll forward about the bottom front edge, as a rolling cube turns.
    cube.transform().RotateAround({0.5f, 0, 0}, {0, 0, -1}, 90.0f);
    ExpectVec(cube.transform().position(), {1.0f, 0.5f, 0});
    ExpectVec(cube.transform().eulerAngles(), {0, 0, 270});
}

}  // namespace

// The spike's hit zone is where the spike is: from the block's face out to the spike's tip,
// across the middle of its base, on every block of the wall template.
#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

#include "PlatformKit.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "world/platform/ZuTDObstacle.h"

namespace {

TEST(SpikeHitZoneTest, CoversTheSpikeFromTheFaceToTheTip) {
    engine::Engine e(platform_kit::Config(1));
    platform_kit::RegisterPlatformComponents(e.componentRegistry());
    engine::GameObject* block = e.resources().Instantiate("Prefabs/TD/Obstacle");
    ASSERT_NE(block, nullptr);
    const float scale = 0.85f;  // the wall's blocks
    block->transform().SetPosition({10.0f, 3.0f, 0.0f});
    block->transform().SetLocalScale(glm::vec3(scale));
    engine::GameObject* spike = block->Find("Spike");
    ASSERT_NE(spike, nullptr);

    ZuTDObstacle* obstacle = block->GetComponent<ZuTDObstacle>();
    ASSERT_NE(obstacle, nullptr);
    obstacle->Create();
    // The spike's own mesh, placed in the world: how far toward the cube its tip reaches.
    const engine::MeshFilter* filter = spike->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    float tipX = 10.0f;
    for (const glm::vec3& p : filter->mesh->positions)
        tipX = std::min(tipX, glm::vec3(spike->transform().localToWorld() * glm::vec4(p, 1)).x);
    const float faceX = 10.0f - scale * 0.5f;
    ASSERT_LT(tipX, faceX - 0.3f) << "the spike points at the cube";

    const engine::BoxCollider2D* zone = nullptr;
    for (engine::GameObject* o : {spike, spike->Find("Hit Zone")}) {
        if (o && o->GetComponent<engine::BoxCollider2D>())
            zone = o->GetComponent<engine::BoxCollider2D>();
    }
    ASSERT_NE(zone, nullptr) << "the spike has no hit zone";
    EXPECT_EQ(zone->gameObject().layer(), block->layer()) << "the zone must be an obstacle";
    const engine::WorldShape2D s = zone->WorldShape();
    EXPECT_NEAR(std::remainder(s.angleDegrees, 180.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(s.center.x - s.halfSize.x, tipX, 0.02f) << "the tip is harmless";
    EXPECT_NEAR(s.center.x + s.halfSize.x, faceX, 0.02f) << "the zone leaves the face";
    EXPECT_NEAR(s.center.y, 3.0f, 1e-4f);
    EXPECT_GT(s.halfSize.y, 0.1f);
}

}  // namespace

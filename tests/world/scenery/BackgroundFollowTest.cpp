// The background particles travel with the camera: their container keeps its distance from
// the camera along x wherever the camera goes, and its height and depth stay.
#include <gtest/gtest.h>

#include "SceneryKit.h"

namespace {

TEST(BackgroundFollowTest, TheParticlesKeepTheirPlaceInTheCamerasView) {
    engine::Engine e(scenery_kit::Config());
    scenery_kit::RegisterSceneryComponents(e.componentRegistry());
    engine::GameObject& world = e.CreateObject("TD Container");
    engine::GameObject* camera = e.resources().Instantiate("Prefabs/TD/Camera", &world);
    engine::GameObject* bg = e.resources().Instantiate("Prefabs/TD/Bg PS Container", &world);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(bg, nullptr);
    e.Tick(0.02);
    const glm::vec3 start = bg->transform().position();
    const float offset = start.x - camera->transform().position().x;
    for (const float x : {40.0f, 400.0f, -12.0f}) {
        SCOPED_TRACE(x);
        glm::vec3 p = camera->transform().position();
        p.x = x;
        camera->transform().SetPosition(p);
        e.Tick(0.02);
        const glm::vec3 now = bg->transform().position();
        EXPECT_NEAR(now.x - x, offset, 1e-3f);
        EXPECT_FLOAT_EQ(now.y, start.y);
        EXPECT_FLOAT_EQ(now.z, start.z);
    }
}

}  // namespace

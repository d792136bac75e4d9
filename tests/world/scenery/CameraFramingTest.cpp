// What the play camera shows, through the renderer's own view and projection, on every screen
// shape from 9:21 to 3:4 in portrait and in a 16:9 landscape window: the next wall with its
// hole and its coins from 1.5 s before the cube reaches it at full speed, the end of a full
// charge's arc when the jump starts, the cube at the top of its highest jump, all clear of the
// strip of screen UI along the top; and the resting cube clear of the thumb at the bottom.
#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "SceneryKit.h"
#include "engine/ui/Canvas.h"
#include "world/platform/ZuTDObstacleContainer.h"

namespace {

struct Shape {
    const char* name;
    int w, h;
};

constexpr Shape kShapes[] = {
    {"9:21 portrait", 1080, 2520},         {"9:20 portrait", 1080, 2400},
    {"9:19.5 portrait", 1170, 2532},       {"9:16 portrait", 1080, 1920},
    {"2:3 portrait", 1080, 1620},          {"3:4 portrait", 1536, 2048},
    {"16:9 landscape window", 1920, 1080},
};

// The strip the screen UI keeps along the top in play: the banner's 172.8 units and the
// navigation bar's 200, both held to the top edge.
constexpr float kTopUiUnits = 172.8f + 200.0f;
// Where a thumb rests: the bottom quarter of the screen.
constexpr float kThumbShare = 0.25f;
// A little room at the sides.
constexpr float kSideMargin = 0.04f;

struct Point {
    std::string what;
    glm::vec3 p;
};

class CameraFramingTest : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        scenery_kit::RegisterSceneryComponents(e.componentRegistry());
        camera = e.resources().Instantiate("Prefabs/TD/Camera");
        ASSERT_NE(camera, nullptr);
        lens = camera->GetComponent<engine::Camera>();
        ASSERT_NE(lens, nullptr);
    }
    // Normalised device coordinates of a world point; w <= 0 (behind the camera) fails.
    glm::vec3 Project(const glm::vec3& p, float aspect) const {
        const glm::mat4 viewProj =
            lens->Projection(aspect) * engine::Camera::View(camera->transform());
        const glm::vec4 clip = viewProj * glm::vec4(p, 1.0f);
        EXPECT_GT(clip.w, 0.0f);
        return glm::vec3(clip) / clip.w;
    }

    engine::Engine e{scenery_kit::Config()};
    engine::GameObject* camera = nullptr;
    const engine::Camera* lens = nullptr;
};

// The box of a wall block (or any cube of half size `half`) at a centre, as its eight corners.
void AddBox(std::vector<Point>& out, const std::string& what, glm::vec3 c, glm::vec3 half) {
    for (int i = 0; i < 8; ++i)
        out.push_back({what, c + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                           i & 4 ? half.z : -half.z)});
}

TEST_P(CameraFramingTest, ShowsWhatIsComingAndKeepsTheCubeClearOfTheThumb) {
    const Shape& s = GetParam();
    const float aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
    // The camera as placed in the scene follows a cube whose start x is 0: this is the view at
    // every moment of play, relative to the cube.
    const engine::CanvasFit fit = engine::Canvas::Fit(s.w, s.h);
    const float topNdc = 1.0f - 2.0f * kTopUiUnits * fit.scale / static_cast<float>(s.h);
    const float thumbNdc = -1.0f + 2.0f * kThumbShare;
    const float sideNdc = 1.0f - kSideMargin;

    std::vector<Point> seen;
    // The wall stands on its column with its bottom block's centre 1 up; blocks are 0.85 wide.
    constexpr float kWallBaseY = 1.0f;
    const float block = 0.85f * 0.5f;
    // The wall meets the cube when their faces touch; 1.5 s earlier it is 18 units further.
    const float touch = ZuTDContainer::BlockSize * 0.5f + block;
    const float lead = touch + 1.5f * ZuTDContainer::MoveSpeed;
    for (const float d : {lead, touch + 12.0f, touch + 6.0f, touch}) {
        // The highest a hole reaches: blocks 1 to 11, above the bottom block.
        for (const int k : {1, ZuTDObstacleContainer::MaxObstacleCount - 2}) {
            AddBox(seen, "hole block " + std::to_string(k) + " at " + std::to_string(d),
                   glm::vec3(d, kWallBaseY + static_cast<float>(k), 0.0f), glm::vec3(block));
        }
    }
    // The coin in the air hangs 3.2 to 8 units in front of the wall, 1 to 6.5 units up.
    for (const float x : {lead - 8.0f, lead - 3.2f})
        for (const float y : {1.0f, 6.5f})
            seen.push_back({"air coin", {x, y, 0.0f}});
    // A full charge's arc ends 12 ahead on the ground, in the arc's plane.
    seen.push_back({"arc end", {12.0f, 0.1f, -0.6f}});
    // At the top of the highest jump the cube's centre is 12 above its rest.
    AddBox(seen, "cube at the top of a full jump", {0.0f, 12.5f, 0.0f}, glm::vec3(0.5f));

    for (const Point& pt : seen) {
        const glm::vec3 n = Project(pt.p, aspect);
        EXPECT_LE(std::abs(n.x), sideNdc) << s.name << ": " << pt.what << " off the side";
        EXPECT_LE(n.y, topNdc) << s.name << ": " << pt.what << " under the top bar";
        EXPECT_GE(n.y, -1.0f) << s.name << ": " << pt.what << " below the screen";
        EXPECT_LT(n.z, 1.0f) << s.name << ": " << pt.what << " beyond the far plane";
    }
    std::vector<Point> cube;
    AddBox(cube, "resting cube", {0.0f, 0.5f, 0.0f}, glm::vec3(0.5f));
    for (const Point& pt : cube) {
        const glm::vec3 n = Project(pt.p, aspect);
        EXPECT_GE(n.y, thumbNdc) << s.name << ": the cube is where the thumb rests";
        EXPECT_LE(std::abs(n.x), sideNdc) << s.name << ": the cube is off the side";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraFramingTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

}  // namespace

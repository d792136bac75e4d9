// Pillar columns and their bricks: placing, rising, colouring and beat pulses.
#include <gtest/gtest.h>

#include "PlatformKit.h"
#include "engine/render/MeshRenderer.h"

namespace {
using platform_kit::World;

// Checks pillar columns and their two bricks, brick 0 on top and brick 1 below, partly inside a
// full World and partly as a lone brick on a hand-made mesh. Placing and recolouring are checked
// straight after the call, while the rise and the pulses need game time, given by Seconds or Tick.
// Colours are read from the brick's mesh, where colour i belongs to position i.
TEST(PlatformColumnTest, BricksStackUnderTheColumnTopFirst) {
    World w;
    const ZuTDPlatformColumn* col = w.platform->arrPlatformColumn[3];
    const ZuTDPlatformBrick* top = col->GetBrick(0);
    const ZuTDPlatformBrick* lower = col->GetBrick(1);
    EXPECT_EQ(top->gameObject().name(), "Platform Brick Top");
    EXPECT_EQ(lower->gameObject().name(), "Platform Brick");
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, -0.5f);
    EXPECT_FLOAT_EQ(lower->transform().localPosition().y, -2.5f);
    EXPECT_EQ(top->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(lower->GetMesh().colors.size(), lower->GetMesh().positions.size());
    // Each brick draws its own copy of the mesh.
    const auto* filter = top->gameObject().GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    // Addresses are compared, since a second mesh with equal contents would not show later
    // recolouring.
    EXPECT_EQ(filter->mesh, &top->GetMesh());
}

TEST(PlatformColumnTest, MoveRightMostSpringsUpFromBelow) {
    World w;
    ZuTDPlatformColumn* col = w.platform->arrPlatformColumn[0];
    col->MoveRightMost(24.0f);
    EXPECT_FLOAT_EQ(col->GetLocalPosX(), 24.0f);
    EXPECT_FLOAT_EQ(col->transform().localPosition().y, -10.0f);
    // The column starts 10 units down and must have left that height by 0.5 s; after 1.02 s in all
    // it must rest at exactly 0.
    w.Seconds(0.5);
    EXPECT_GT(col->transform().localPosition().y, -10.0f);
    w.Seconds(0.52);
    EXPECT_FLOAT_EQ(col->transform().localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(col->GetLocalPosX(), 24.0f);
}

TEST(PlatformColumnTest, SetLocalPosXDuringTheRisePutsTheColumnAtHeightZero) {
    World w;
    ZuTDPlatformColumn* col = w.platform->arrPlatformColumn[0];
    col->MoveRightMost(24.0f);
    w.Seconds(0.2);
    // No frame runs between this call and the checks, so the call itself must set the height as
    // well as x.
    col->SetLocalPosX(20.0f);
    EXPECT_FLOAT_EQ(col->transform().localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(col->GetLocalPosX(), 20.0f);
    EXPECT_FLOAT_EQ(col->GetPosX(), 20.0f);
}

TEST(PlatformColumnTest, ColoursAreAlwaysOpaqueAndVaryAroundTheColour) {
    World w;
    ZuTDPlatformColumn* col = w.platform->arrPlatformColumn[0];
    const glm::vec4 color(0.5f, 0.4f, 0.6f, 0.3f);
    // The variation is random, so a single call could pass by luck; all 50 rounds must stay within
    // the limits.
    for (int round = 0; round < 50; ++round) {
        col->SetColor(color);
        const engine::Mesh& top = col->GetBrick(0)->GetMesh();
        const engine::Mesh& lower = col->GetBrick(1)->GetMesh();
        for (size_t i = 0; i < top.colors.size(); ++i) {
            EXPECT_EQ(top.colors[i].a, 1.0f);
            // The limit of 0.1 either way is checked at or below y = 0, where red 0.5 may come out
            // as 0.4 to 0.6. Higher vertices are checked for alpha only.
            if (top.positions[i].y <= 0.0f) {
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_NEAR(top.colors[i][ch], color[ch], 0.1f + 1e-5f);
            }
        }
        for (size_t i = 0; i < lower.colors.size(); ++i) {
            EXPECT_EQ(lower.colors[i].a, 1.0f);
            for (int ch = 0; ch < 3; ++ch) {
                // The lower brick may only get darker, by up to 0.3: green 0.4 may fall to 0.1 but
                // not rise.
                EXPECT_GE(lower.colors[i][ch], color[ch] - 0.3f - 1e-5f);
                EXPECT_LE(lower.colors[i][ch], color[ch] + 1e-5f);
            }
        }
    }
}

TEST(PlatformColumnTest, RecolouringRewritesTheSameColourArray) {
    World w;
    ZuTDPlatformColumn* col = w.platform->arrPlatformColumn[0];
    const engine::Mesh& top = col->GetBrick(0)->GetMesh();
    const glm::vec4* before = top.colors.data();
    const uint32_t version = top.version;
    col->SetColor(glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    // The same data pointer shows that the array was not reallocated; the higher version is then
    // what tells the new colours from the old.
    EXPECT_EQ(top.colors.data(), before);
    EXPECT_GT(top.version, version);
}

// A brick whose mesh has exactly the vertices under test.
struct LoneBrick {
    explicit LoneBrick(engine::Engine& e) {
        source.positions = {{0.0f, 0.0f, 0.3f},   // y = 0: bottom
                            {0.0f, -0.4f, 0.3f},  // below: bottom
                            {0.0f, 0.5f, 0.0f},   // upper half, z = 0: front
                            {0.0f, 0.5f, -0.2f},  // front
                            {0.0f, 0.5f, 0.2f}};  // back
        engine::GameObject& obj = e.CreateObject("Brick");
        // The filter must hold the mesh before Create, which takes the brick's own copy from it.
        // The filter is given a pointer into this struct, so the struct must stay in place.
        obj.AddComponent<engine::MeshFilter>().mesh = &source;
        brick = &obj.AddComponent<ZuTDPlatformBrick>();
        brick->Create();
    }
    engine::Mesh source;
    ZuTDPlatformBrick* brick = nullptr;
};

TEST(PlatformBrickTest, FrontBackBottomByMeshCoordinates) {
    engine::Engine e;
    LoneBrick lone(e);
    const glm::vec4 front(1, 0, 0, 1), back(0, 1, 0, 1), btm(0, 0, 1, 1);
    // Height is tested before depth: vertex 0 has z = 0.3, on the back side, yet counts as bottom
    // because its y is 0.
    lone.brick->SetVertexColorFrontBackBottom(front, back, btm);
    const engine::Mesh& m = lone.brick->GetMesh();
    ASSERT_EQ(m.colors.size(), 5u);
    EXPECT_EQ(m.colors[0], btm);
    EXPECT_EQ(m.colors[1], btm);
    EXPECT_EQ(m.colors[2], front);
    EXPECT_EQ(m.colors[3], front);
    EXPECT_EQ(m.colors[4], back);
    // Its own copy: the source mesh is untouched.
    EXPECT_TRUE(lone.source.colors.empty());
}

TEST(PlatformBrickTest, SecondPulseRestartsFromItsPeak) {
    engine::Engine e;
    LoneBrick lone(e);
    lone.brick->PlayBeatDetectFX(0.8f);
    for (int i = 0; i < 20; ++i)
        e.Tick(0.02);  // 0.4 s: shrinking
    const float shrinking = lone.brick->GetScale().z;
    EXPECT_LT(shrinking, 5.2f);
    EXPECT_GT(shrinking, 2.0f);
    lone.brick->PlayBeatDetectFX(0.4f);
    // The peak depth is 2 + 4 * strength, so 0.4 gives 3.6 where 0.8 gave 5.2. It is written at
    // once, before the next tick.
    EXPECT_FLOAT_EQ(lone.brick->GetScale().z, 3.6f);
    for (int i = 0; i < 4; ++i)
        e.Tick(0.02);  // still holding; the first pulse writes nothing any more
    EXPECT_FLOAT_EQ(lone.brick->GetScale().z, 3.6f);
    for (int i = 0; i < 30; ++i)
        e.Tick(0.02);
    EXPECT_FLOAT_EQ(lone.brick->GetScale().z, 2.0f);
    EXPECT_FLOAT_EQ(lone.brick->GetScale().x, 2.0f);
}

}  // namespace

// The player container: its template, skins, the footprint trail and the death that ends the
// play only when the burst says so.
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerContact.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace {

using UserContainerTest = PlayerWorld;

// Kills the cube by calling its trigger handler directly with a contact on the obstacle layer, so
// no wall has to be placed and no physics step has to bring the two together.
void Hit(ZuTDCharacter& cube) {
    engine::TriggerContact contact;
    contact.otherLayer = ZuGameManager::LayerObstacle;
    cube.OnTriggerEnter(contact);
}

TEST_F(UserContainerTest, TemplateGivesTheCubeItsLayerBodyAndTrigger) {
    engine::GameObject& c = cube->gameObject();
    EXPECT_EQ(c.name(), "Character");
    EXPECT_EQ(c.layer(), ZuGameManager::LayerCharacter);
    auto* box = c.GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, glm::vec2(1.0f));
    ASSERT_NE(c.GetComponent<engine::Rigidbody2D>(), nullptr);
    // The body exists from the start but stays out of the physics until a play begins.
    EXPECT_FALSE(c.GetComponent<engine::Rigidbody2D>()->simulated) << "until a play begins";
    // The mesh is compared by address: without a skin the cube wears the mesh that shows a texture
    // on all sides.
    EXPECT_EQ(c.GetComponent<engine::MeshFilter>()->mesh, &cube->allDirCubeMesh());
    EXPECT_NE(c.GetComponent<engine::MeshRenderer>()->sharedMaterial, nullptr);
    EXPECT_EQ(bar->gameObject().GetComponent<engine::LineRenderer>()->positionCount(), 15);
    ASSERT_NE(user->deadEffect(), nullptr);
    // The burst is created together with the player and kept inactive, so a death only has to
    // switch it on.
    EXPECT_FALSE(user->deadEffect()->gameObject().activeSelf());
}

// Each skin type must reach exactly one of two materials, the cube's or the arc's. For the cube
// the type also picks the mesh: face and flag use the front-only one, pattern the all-round one.
TEST_F(UserContainerTest, SkinsGoToTheCubeOrTheArcByType) {
    struct {
        const char* name;
        ZuCharacterTextureType type;
        bool onArc;
        bool frontOnly;
    } kCases[] = {
        {"face on the front", ZuCharacterTextureType::Face, false, true},
        {"flag on the front", ZuCharacterTextureType::Flag, false, true},
        {"pattern all round", ZuCharacterTextureType::Pattern, false, false},
        {"pole on the arc", ZuCharacterTextureType::Pole, true, false},
    };
    const auto* cubeMaterial = cube->gameObject().GetComponent<engine::MeshRenderer>();
    const auto* arcLine = bar->gameObject().GetComponent<engine::LineRenderer>();
    const auto* filter = cube->gameObject().GetComponent<engine::MeshFilter>();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::Texture tex{c.name, 0, 0};
        user->SetTexture(&tex, c.type);
        const engine::Texture* onArc = arcLine->sharedMaterial->GetTexture("_MainTex");
        const engine::Texture* onCube = cubeMaterial->sharedMaterial->GetTexture("_MainTex");
        EXPECT_EQ(onArc == &tex, c.onArc);
        EXPECT_EQ(onCube == &tex, !c.onArc);
        // A pole leaves the cube alone, so its frontOnly value means nothing and the mesh is not
        // checked.
        if (!c.onArc) {
            EXPECT_EQ(filter->mesh, c.frontOnly ? &cube->faceCubeMesh() : &cube->allDirCubeMesh());
        }
        // The texture dies at the end of this pass. Clearing it keeps the materials from holding a
        // dangling pointer, which could also equal the next pass's texture if that lands at the
        // same address.
        user->SetTexture(nullptr, c.type);
    }
}

// At the start of a play the arc is both transparent and far off screen. Holding the touch brings
// it back, its ends as far apart in x as the jump charged so far.
TEST_F(UserContainerTest, PlayParksTheArcOffScreen) {
    BeginPlay();
    EXPECT_FLOAT_EQ(bar->point(0).x, -100.0f);
    EXPECT_FLOAT_EQ(bar->point(14).x, -100.0f);
    EXPECT_FLOAT_EQ(bar->color().a, 0.0f);
    Press();
    Run(0.1);
    EXPECT_FLOAT_EQ(bar->color().a, 1.0f) << "a charge shows the arc";
    EXPECT_NEAR(bar->point(14).x - bar->point(0).x, cube->jumpDistance(), 1e-4f);
    EXPECT_FLOAT_EQ(bar->point(14).y, 0.1f);
}

TEST_F(UserContainerTest, DeathEndsThePlayOnlyWhenTheBurstEnds) {
    BeginPlay();
    Run(0.5);
    ZuTDPS* burst = user->deadEffect();
    // Taken before the hit, since the burst must appear where the cube was at that moment.
    const glm::vec3 where = cube->GetPos();
    Hit(*cube);
    const float duration = burst->GetDuration();
    ASSERT_GT(duration, 0.0f);
    // The death has begun but the play has not ended: the cube is hidden, the burst runs, and one
    // listener waits for its end.
    EXPECT_EQ(gm->currGameState, ZuGameState::PlayDeadBegin);
    EXPECT_FALSE(cube->gameObject().activeSelf());
    EXPECT_TRUE(burst->gameObject().activeSelf());
    EXPECT_EQ(burst->transform().position(), where);
    EXPECT_FLOAT_EQ(bar->color().a, 0.0f);
    EXPECT_EQ(burst->FinishListenerCount(), 1u);

    // Stops 0.1 s short of the burst's end; the next 0.12 s carries the clock 0.02 s past it, so
    // the state change is pinned to that narrow window.
    Run(duration - 0.1);
    EXPECT_EQ(gm->currGameState, ZuGameState::PlayDeadBegin);
    Run(0.12);
    EXPECT_EQ(gm->currGameState, ZuGameState::PlayEnd);
    // A listener left behind would fire again at the end of the next death's burst.
    EXPECT_EQ(burst->FinishListenerCount(), 0u) << "one ending per death";
}

TEST_F(UserContainerTest, DeathInTheAirBurstsWhereTheCubeWas) {
    BeginPlay();
    Run(0.5);
    Press();
    Run(0.5);
    Release();
    Run(0.2);
    ASSERT_TRUE(cube->isJumping());
    const glm::vec3 where = cube->GetPos();
    // Makes sure the cube is well off the ground, so a burst placed at ground level could not pass
    // the next check.
    ASSERT_GT(where.y, 1.0f);
    Hit(*cube);
    EXPECT_EQ(user->deadEffect()->transform().position(), where);
    Run(user->deadEffect()->GetDuration() + 0.05);
    EXPECT_EQ(gm->currGameState, ZuGameState::PlayEnd);
    // The trail is back on the ground line under the container.
    EXPECT_EQ(footprint->gameObject().parent(), &user->gameObject());
}

// The trail's emission stays at zero, then climbs to 100 per second. The middle case expects a
// quarter of that, which is what a squared ramp gives at half its time: 0.5 * 0.5 * 100.
TEST_F(UserContainerTest, FootprintRateRisesAfterEachPlayBegins) {
    struct {
        const char* name;
        double after;
        float rate;
    } kCases[] = {
        {"silent at first", 0.7, 0.0f},
        {"half-way up", 1.8, 25.0f},
        {"full after the rise", 2.9, 100.0f},
    };
    const engine::ParticleSystem* ps = footprint->particleSystem();
    ASSERT_NE(ps, nullptr);
    // The second round shows that the rate starts again from zero instead of carrying on at the
    // 100 the first one reached.
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play == 0 ? "first play" : "continued play");
        BeginPlay();
        EXPECT_TRUE(ps->isPlaying());
        double t = 0.0;
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.name);
            // The case times count from the start of the play, so only the difference is run: 0.7,
            // then 1.1, then 1.1 s.
            Run(c.after - t);
            t = c.after;
            EXPECT_NEAR(ps->emission.rateOverTime, c.rate, 1.0f);
        }
        gm->StartPlayDeadBeginState();
        // Death only stops new particles; those already out are cleared when the play ends.
        EXPECT_FALSE(ps->isEmitting());
        gm->StartPlayEndState();
        EXPECT_EQ(ps->particleCount(), 0);
    }
}

// On the ground the trail belongs to the container and keeps 0.5 behind the cube's centre, at its
// rear face. In a jump it becomes the cube's child, with faster and longer-lived particles, and
// landing undoes both.
TEST_F(UserContainerTest, FootprintRidesOnTheCubeInTheAir) {
    BeginPlay();
    Run(2.0);
    const engine::ParticleSystem* ps = footprint->particleSystem();
    engine::GameObject& trail = footprint->gameObject();
    // Kept from before the jump, to show that the trail returns to the same height.
    const float groundY = trail.transform().position().y;
    EXPECT_NEAR(trail.transform().position().x, cube->GetPosX() - 0.5f, 1e-4f);

    Press();
    Run(0.3);
    Release();
    // A tiny step handles the release while the jump has barely begun.
    Tick(0.001);
    ASSERT_TRUE(cube->isJumping());
    EXPECT_EQ(trail.parent(), &cube->gameObject());
    EXPECT_FLOAT_EQ(ps->main.startSpeed.max, 20.0f);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.max, 1.0f);

    RunUntilLanded(0.001);
    EXPECT_EQ(trail.parent(), &user->gameObject());
    EXPECT_FLOAT_EQ(ps->main.startSpeed.max, 0.0f);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.max, 0.5f);
    // Parent and particle settings are already back at the landing; the position is compared after
    // one more frame.
    Tick();
    EXPECT_NEAR(trail.transform().position().y, groundY, 1e-4f);
    EXPECT_NEAR(trail.transform().position().x, cube->GetPosX() - 0.5f, 1e-4f);
}

TEST_F(UserContainerTest, MissingSkinImagesLeaveTheCubeAsItIs) {
    // The saved skins have no images in the test assets: nothing is applied.
    const auto* renderer = cube->gameObject().GetComponent<engine::MeshRenderer>();
    // Entering the home state is the moment at which the saved skins would be put on.
    gm->StartHomeBeginState();
    EXPECT_EQ(renderer->sharedMaterial->GetTexture("_MainTex"), nullptr);
}

}  // namespace

// Trigger physics: the exact overlap tests, collider world shapes, and the world's entry rule
// (once per entry, bodies, layers, fixed steps) on a real engine.
#include <gtest/gtest.h>

#include <cmath>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerContact.h"

// Counts allocations of the whole test binary, so steady-state loops can prove they make none.
std::atomic<long> gQbAllocations{0};

// Where GCC inlines these replacements at -O3 it takes their malloc and free for a new/free
// mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Every plain new in the binary comes through here, and by default new[] does too, so the count
// covers the engine and the standard containers as well as the tests. Only allocations are
// counted, so a buffer taken and freed within one step still shows up.
void* operator new(std::size_t n) {
    ++gQbAllocations;
    // malloc(0) may return null, which would look like exhausted memory and end the run, so an
    // empty request asks for one byte.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    // Running out of memory ends the whole test binary here; no std::bad_alloc is thrown.
    std::abort();
}
// The memory came from malloc in the operator above, so it must go back through free. Replacing
// only one of the pair would mix two allocators.
void operator delete(void* p) noexcept {
    std::free(p);
}
// Compilers may call this sized form when they know the object's size, so it is replaced together
// with the unsized one.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {
using engine::CapsuleDirection;
using engine::ColliderShape;
using engine::Engine;
using engine::GameObject;
using engine::PhysicsWorld2D;
using engine::WorldShape2D;

// Takes half extents, unlike Capsule below: Box(0, 0, .5f, .5f) is one unit wide and high. A
// positive angle turns counterclockwise.
WorldShape2D Box(float x, float y, float hw, float hh, float angle = 0.0f) {
    WorldShape2D s;
    s.shape = ColliderShape::Box;
    s.center = {x, y};
    s.halfSize = {hw, hh};
    s.angleDegrees = angle;
    return s;
}

// Sets only the shape, the center and the radius; the remaining fields keep their defaults, as a
// circle has no use for an angle or half sizes.
WorldShape2D Circle(float x, float y, float r) {
    WorldShape2D s;
    s.shape = ColliderShape::Circle;
    s.center = {x, y};
    s.radius = r;
    return s;
}

// A capsule given by its full width and height, as a collider's size.
WorldShape2D Capsule(float x, float y, float w, float h, CapsuleDirection d, float angle = 0.0f) {
    WorldShape2D s;
    s.shape = ColliderShape::Capsule;
    s.center = {x, y};
    // Capsule(0, 0, 1, 3, kV) gives half sizes (0.5, 1.5): caps of radius 0.5 centered at y = -1
    // and y = 1, with straight sides between them.
    s.halfSize = {w / 2, h / 2};
    s.direction = d;
    s.angleDegrees = angle;
    return s;
}

// Short names that keep the rows of the case table readable.
constexpr CapsuleDirection kV = CapsuleDirection::Vertical;
constexpr CapsuleDirection kH = CapsuleDirection::Horizontal;

// Touching counts as overlapping, and the near misses rule out answers taken from bounding boxes.
// A unit box turned 45 degrees reaches 0.707 along x, past the other box's edge at 1.15 - 0.5 =
// 0.65, while unturned it stops at 0.5. A circle at (.8, .8) is 0.424 from the box corner (.5,
// .5), so radius .4 misses and .45 meets. The capsule's cap center (0, 1) is 0.583 from the box
// corner (.5, 1.3), more than its radius 0.5, though that corner lies inside the capsule's bounds.
TEST(Physics2DTest, OverlapTestsAreExact) {
    const struct {
        const char* name;
        WorldShape2D a;
        WorldShape2D b;
        // Holds for both argument orders, so a row needs to list its pair only once.
        bool expected;
    } kCases[] = {
        {"boxes overlapping", Box(0, 0, .5f, .5f), Box(.9f, 0, .5f, .5f), true},
        {"boxes touching edges", Box(0, 0, .5f, .5f), Box(1, 0, .5f, .5f), true},
        {"boxes apart", Box(0, 0, .5f, .5f), Box(1.01f, 0, .5f, .5f), false},
        {"45 deg box: only its corner reaches", Box(0, 0, .5f, .5f, 45), Box(1.15f, 0, .5f, .5f),
         true},
        {"same box unrotated misses", Box(0, 0, .5f, .5f), Box(1.15f, 0, .5f, .5f), false},
        {"diagonal boxes overlap unrotated", Box(0, 0, .5f, .5f), Box(.95f, .95f, .5f, .5f), true},
        {"45 deg box misses only by rotation", Box(0, 0, .5f, .5f), Box(.95f, .95f, .5f, .5f, 45),
         false},
        {"both rotated 90 deg like unrotated", Box(0, 0, 1, .1f, 90), Box(0, .9f, .1f, .1f, 90),
         true},
        {"circle short of a box corner", Box(0, 0, .5f, .5f), Circle(.8f, .8f, .4f), false},
        {"circle at a box corner", Box(0, 0, .5f, .5f), Circle(.8f, .8f, .45f), true},
        {"circle meets a 45 deg box's corner", Circle(1, 0, .3f), Box(0, 0, .5f, .5f, 45), true},
        {"circle misses the unrotated box", Circle(1, 0, .3f), Box(0, 0, .5f, .5f), false},
        {"circles touching", Circle(0, 0, .5f), Circle(1, 0, .5f), true},
        {"circles apart", Circle(0, 0, .5f), Circle(1.01f, 0, .5f), false},
        {"vertical capsule cap meets circle", Capsule(0, 0, 1, 3, kV), Circle(0, 1.9f, .5f), true},
        {"vertical capsule side misses", Capsule(0, 0, 1, 3, kV), Circle(1.05f, 0, .5f), false},
        {"vertical capsule side meets", Capsule(0, 0, 1, 3, kV), Circle(.95f, 0, .5f), true},
        {"vertical capsule's rounded corner misses", Capsule(0, 0, 1, 3, kV),
         Circle(.45f, 1.45f, .05f), false},
        {"horizontal capsule cap meets circle", Capsule(0, 0, 3, 1, kH), Circle(1.9f, 0, .5f),
         true},
        {"horizontal capsule top misses", Capsule(0, 0, 3, 1, kH), Circle(0, 1.05f, .5f), false},
        {"capsule wider than tall is a circle", Capsule(0, 0, 2, 1, kV), Circle(0, 1.9f, .5f),
         false},
        {"capsule touching box at its cap", Capsule(0, 0, 1, 3, kV), Box(0, 1.9f, .4f, .4f), true},
        {"box in the capsule's bounds corner misses", Capsule(0, 0, 1, 3, kV),
         Box(.65f, 1.45f, .15f, .15f), false},
        {"box near the capsule's cap meets", Capsule(0, 0, 1, 3, kV), Box(.6f, 1.35f, .15f, .15f),
         true},
        {"45 deg box reaches capsule by its corner", Capsule(0, 0, 1, 3, kV),
         Box(1.2f, 0, .5f, .5f, 45), true},
        {"same box unrotated misses capsule", Capsule(0, 0, 1, 3, kV), Box(1.2f, 0, .5f, .5f),
         false},
        {"plank reaches capsule", Capsule(0, 0, 1, 3, kV), Box(1.4f, 0, 1, .05f), true},
        {"plank turned 90 deg misses capsule", Capsule(0, 0, 1, 3, kV), Box(1.4f, 0, 1, .05f, 90),
         false},
        {"box across a capsule's middle", Capsule(0, 0, 1, 9, kV), Box(0, 0, 3, .1f), true},
        {"capsules crossing", Capsule(0, 0, 1, 3, kV), Capsule(0, 0, 3, 1, kH), true},
        {"capsules cap to side", Capsule(0, 0, 1, 3, kV), Capsule(0, 1.95f, 3, 1, kH), true},
        {"capsules cap to side apart", Capsule(0, 0, 1, 3, kV), Capsule(0, 2.4f, 3, 1, kH), false},
        {"capsules side by side touching", Capsule(0, 0, 1, 3, kV), Capsule(1, 0, 1, 3, kV), true},
        {"capsules side by side apart", Capsule(0, 0, 1, 3, kV), Capsule(1.05f, 0, 1, 3, kV),
         false},
        {"collinear capsules end to end apart", Capsule(0, 0, 1, 3, kV),
         Capsule(0, 3.05f, 1, 3, kV), false},
        {"vertical capsule turned 90 deg", Capsule(0, 0, 1, 3, kV), Capsule(0, 1.9f, 1, 3, kV, 90),
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PhysicsWorld2D::Overlaps(c.a, c.b), c.expected);
        // The same pair swapped: the answer may not depend on which shape is the first argument.
        EXPECT_EQ(PhysicsWorld2D::Overlaps(c.b, c.a), c.expected);
    }
}

// Position and turn come from the parent, scale and offset from the child, so the shape is right
// only if the whole chain of transforms is applied. Three collider types on one object then show
// how each of them treats an uneven, partly negative scale.
TEST(Physics2DTest, WorldShapeFollowsTheWorldTransform) {
    Engine e;
    GameObject& parent = e.CreateObject("Parent");
    parent.transform().SetLocalPosition({1, 2, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    GameObject& o = parent.CreateChild("Box");
    // The negative y scale mirrors the object, yet half sizes and radii must still come out
    // positive.
    o.transform().SetLocalScale({2, -3, 1});
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.size = {1, 2};
    box.offset = {1, 0};
    const WorldShape2D s = box.WorldShape();
    // The offset (1, 0) scaled to (2, 0), then turned 90 deg to (0, 2).
    EXPECT_NEAR(s.center.x, 1.0f, 1e-5f);
    // The parent's position (1, 2) plus the turned offset (0, 2) gives (1, 4).
    EXPECT_NEAR(s.center.y, 4.0f, 1e-5f);
    EXPECT_NEAR(s.angleDegrees, 90.0f, 1e-4f);
    EXPECT_NEAR(s.halfSize.x, 1.0f, 1e-5f);
    // Height 2 times the scale's size 3, halved, gives 3; the sign of the scale is dropped.
    EXPECT_NEAR(s.halfSize.y, 3.0f, 1e-5f);

    auto& circle = o.AddComponent<engine::CircleCollider2D>();
    circle.radius = 0.5f;
    // A circle cannot stretch unevenly, so it takes the larger scale by absolute value: 0.5 * 3 =
    // 1.5, where the x scale would give 1.
    EXPECT_NEAR(circle.WorldShape().radius, 1.5f, 1e-5f);

    auto& capsule = o.AddComponent<engine::CapsuleCollider2D>();
    capsule.size = {1, 2};
    capsule.direction = CapsuleDirection::Horizontal;
    const WorldShape2D cs = capsule.WorldShape();
    // The direction stays in the collider's own axes, and so do the half sizes below. The parent's
    // quarter turn belongs in the angle; swapping the direction as well would apply it twice.
    EXPECT_EQ(cs.direction, CapsuleDirection::Horizontal);
    EXPECT_NEAR(cs.halfSize.x, 1.0f, 1e-5f);
    EXPECT_NEAR(cs.halfSize.y, 3.0f, 1e-5f);
}

// A rectangle lies in its object's local x-y plane: turned about z it turns, turned about x or
// y it narrows toward the world's x-y plane, edge-on it has no width; its offset turns with it.
TEST(Physics2DTest, WorldShapeTakesTheWholeRotation) {
    const struct {
        const char* name;
        // Local Euler angles in degrees, with at most one axis turned per row so each effect shows
        // alone.
        glm::vec3 euler;
        glm::vec2 offset;
        glm::vec2 center;
        // Compared modulo a full turn, as 180 and -180 degrees are the same pose.
        float angle;
        glm::vec2 halfSize;
    } kCases[] = {
        {"unturned", {0, 0, 0}, {1, 0}, {1, 0}, 0.0f, {1.0f, 0.5f}},
        {"about z by 30", {0, 0, 30}, {1, 0}, {0.8660254f, 0.5f}, 30.0f, {1.0f, 0.5f}},
        {"about x by 60", {60, 0, 0}, {0, 1}, {0, 0.5f}, 0.0f, {1.0f, 0.25f}},
        {"about y by 60", {0, 60, 0}, {1, 0}, {0.5f, 0}, 0.0f, {0.5f, 0.5f}},
        {"about y by -90, edge-on", {0, -90, 0}, {-0.2f, 0}, {0, 0}, 0.0f, {0.0f, 0.5f}},
        {"about x by 90, edge-on", {90, 0, 0}, {0, 1}, {0, 0}, 0.0f, {1.0f, 0.0f}},
        {"about y by 180, mirrored", {0, 180, 0}, {1, 0}, {-1, 0}, 180.0f, {1.0f, 0.5f}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row, so no object or turn carries over from the row before.
        Engine e;
        GameObject& o = e.CreateObject("Box");
        o.transform().SetLocalEulerAngles(c.euler);
        auto& box = o.AddComponent<engine::BoxCollider2D>();
        // Half sizes are (1, 0.5) before turning. Turning 60 degrees about x multiplies y lengths
        // by cos 60 = 0.5, so the half height becomes 0.25 and the offset (0, 1) lands at (0,
        // 0.5).
        box.size = {2, 1};
        box.offset = c.offset;
        const WorldShape2D s = box.WorldShape();
        EXPECT_NEAR(s.center.x, c.center.x, 1e-5f);
        EXPECT_NEAR(s.center.y, c.center.y, 1e-5f);
        // std::remainder folds the difference into -180 to 180: an angle of -180 against an
        // expected 180 differs by -360, which folds to 0.
        EXPECT_NEAR(std::remainder(s.angleDegrees - c.angle, 360.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(s.halfSize.x, c.halfSize.x, 1e-5f);
        EXPECT_NEAR(s.halfSize.y, c.halfSize.y, 1e-5f);
    }
}

// A shape under a parent turned about y by -90 and its own turn back lies in the world's plane
// again, where the parent's turn carried its position.
TEST(Physics2DTest, ATurnUndoneByAChildKeepsTheShapeFlat) {
    // The two turns must be combined before the shape is flattened into the x-y plane. Flattening
    // at the parent first would leave the box edge-on with no width, and the child's turn could
    // not bring it back.
    Engine e;
    GameObject& spike = e.CreateObject("Spike");
    spike.transform().SetLocalPosition({-0.5f, 0, 0});
    spike.transform().SetLocalEulerAngles({0, -90, 0});
    GameObject& zone = spike.CreateChild("Hit Zone");
    zone.transform().SetLocalPosition({0, 0, 0.25f});  // along the spike, which points to -x
    zone.transform().SetLocalEulerAngles({0, 90, 0});
    auto& box = zone.AddComponent<engine::BoxCollider2D>();
    box.size = {0.5f, 0.3f};
    const WorldShape2D s = box.WorldShape();
    // The parent's turn carries the child's local z of 0.25 to x = -0.25, and its own position
    // adds -0.5, giving -0.75.
    EXPECT_NEAR(s.center.x, -0.75f, 1e-5f);
    EXPECT_NEAR(s.center.y, 0.0f, 1e-5f);
    EXPECT_NEAR(s.halfSize.x, 0.25f, 1e-5f);
    EXPECT_NEAR(s.halfSize.y, 0.15f, 1e-5f);
}

// Records every trigger entry its object hears, in order, and can switch another object off from
// inside the callback, while the world is still delivering the contact.
struct Hits : engine::Component {
    std::vector<engine::TriggerContact> hits;
    // Not owned. Null, the default, means the component only records.
    GameObject* deactivateOnHit = nullptr;
    void OnTriggerEnter(const engine::TriggerContact& c) override {
        // Recorded before the switch-off, so the entry is kept whatever the deactivation leads to.
        hits.push_back(c);
        if (deactivateOnHit)
            deactivateOnHit->SetActive(false);
    }
};

// A player (a body with a circle) and a coin (a box without a body), apart.
struct Scene {
    // Declared first because the members below are built from it. It is also destroyed last, so
    // the references never outlive the engine during teardown.
    Engine e;
    GameObject& player = e.CreateObject("Player");
    engine::Rigidbody2D& body = player.AddComponent<engine::Rigidbody2D>();
    engine::CircleCollider2D& circle = player.AddComponent<engine::CircleCollider2D>();
    // The player's components are added before the coin's, and the test of a silenced callback
    // relies on the player hearing first.
    Hits& playerHits = player.AddComponent<Hits>();
    GameObject& coin = e.CreateObject("Coin");
    engine::BoxCollider2D& box = coin.AddComponent<engine::BoxCollider2D>();
    Hits& coinHits = coin.AddComponent<Hits>();

    // Runs after all members exist and before any frame, so the first step already finds the coin
    // at x = 5, out of the player's reach.
    Scene() {
        e.time().fixedDeltaTime = 0.02;  // one step per headless frame
        // A layer other than the player's 0, so tests can switch off just this pair of layers and
        // recognize the layer number in a contact.
        coin.SetLayer(3);
        Put(coin, 5);
    }
    // Sets the whole local position, so y and z go back to 0. For the scene's root objects this is
    // the world position too.
    static void Put(GameObject& o, float x) { o.transform().SetLocalPosition({x, 0, 0}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            e.TickHeadless();
    }
};

// Thirty overlapping steps yield a single report per side, since only the change from apart to
// overlapping counts. Each side gets its own view of the contact: self is the listener's collider,
// and other is the one it met.
TEST(Physics2DTest, AnEntryIsReportedOnceToBothSides) {
    Scene s;
    s.Frames(3);
    EXPECT_TRUE(s.playerHits.hits.empty());
    Scene::Put(s.coin, 0.5f);
    s.Frames(30);
    // An assertion that ends the test, because the code below indexes the first hit.
    ASSERT_EQ(s.playerHits.hits.size(), 1u);
    ASSERT_EQ(s.coinHits.hits.size(), 1u);
    const engine::TriggerContact& c = s.playerHits.hits[0];
    EXPECT_EQ(c.self, &s.circle);
    EXPECT_EQ(c.other, &s.box);
    EXPECT_EQ(c.otherObject, &s.coin);
    EXPECT_EQ(c.otherLayer, 3);
    EXPECT_EQ(s.coinHits.hits[0].self, &s.box);
    EXPECT_EQ(s.coinHits.hits[0].otherObject, &s.player);

    // Leaving and coming back is a new entry.
    Scene::Put(s.coin, 5);
    // The world must step once while the pair is apart. If the coin went out and came back between
    // two steps, the world would never see it leave and would report no new entry.
    s.Frames(1);
    Scene::Put(s.coin, 0.5f);
    s.Frames(1);
    EXPECT_EQ(s.playerHits.hits.size(), 2u);
    EXPECT_EQ(s.coinHits.hits.size(), 2u);
}

// Nothing moves here: the pair ends because one side stops taking part, and bringing it back
// counts as a new entry even though the shapes overlapped all along.
TEST(Physics2DTest, ThePairIsForgottenWhenAColliderGoesAway) {
    const struct {
        const char* name;
        // Plain function pointers are enough, because the lambdas capture nothing and get the
        // scene as an argument.
        void (*away)(Scene&);
        void (*back)(Scene&);
    } kCases[] = {
        {"collider disabled", [](Scene& s) { s.box.SetEnabled(false); },
         [](Scene& s) { s.box.SetEnabled(true); }},
        {"object deactivated", [](Scene& s) { s.coin.SetActive(false); },
         [](Scene& s) { s.coin.SetActive(true); }},
        {"body not simulated", [](Scene& s) { s.body.simulated = false; },
         [](Scene& s) { s.body.simulated = true; }},
        {"layers stop colliding", [](Scene& s) { s.e.physics2D().SetLayerCollision(0, 3, false); },
         [](Scene& s) { s.e.physics2D().SetLayerCollision(0, 3, true); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Scene::Put(s.coin, 0.5f);
        s.Frames(2);
        c.away(s);
        s.Frames(2);
        // Still only the first entry: switching a side off adds no report.
        EXPECT_EQ(s.playerHits.hits.size(), 1u);
        c.back(s);
        s.Frames(2);
        EXPECT_EQ(s.playerHits.hits.size(), 2u);
    }
}

// A pair needs a simulated body on at least one side and layers that may collide. The layer row
// passes (3, 0) where the test above passes (0, 3), so the order of the two layers must not
// matter.
TEST(Physics2DTest, NothingIsReportedWithoutASimulatedBody) {
    const struct {
        const char* name;
        void (*setup)(Scene&);
    } kCases[] = {
        {"body not simulated", [](Scene& s) { s.body.simulated = false; }},
        {"layer matrix off", [](Scene& s) { s.e.physics2D().SetLayerCollision(3, 0, false); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // Applied before the coin moves in, so no step ever sees an overlap that is allowed to
        // report.
        c.setup(s);
        Scene::Put(s.coin, 0.5f);
        s.Frames(10);
        EXPECT_TRUE(s.playerHits.hits.empty());
        EXPECT_TRUE(s.coinHits.hits.empty());
    }
    // Two plain colliders overlapping, no body anywhere.
    Engine e;
    // This engine does not come from Scene, so it needs its own step length to run one step per
    // frame.
    e.time().fixedDeltaTime = 0.02;
    GameObject& a = e.CreateObject("A");
    a.AddComponent<engine::CircleCollider2D>();
    Hits& ha = a.AddComponent<Hits>();
    GameObject& b = e.CreateObject("B");
    b.AddComponent<engine::BoxCollider2D>();
    for (int i = 0; i < 5; ++i)
        e.TickHeadless();
    EXPECT_TRUE(ha.hits.empty());
}

// An overlap ignored while the body was not simulated must not be remembered as already reported.
// Switching simulation on therefore yields one entry per side, though neither object moved.
TEST(Physics2DTest, SimulatingABodyReportsTheOverlapItIsIn) {
    Scene s;
    s.body.simulated = false;
    Scene::Put(s.coin, 0.5f);
    s.Frames(10);
    EXPECT_TRUE(s.playerHits.hits.empty());
    s.body.simulated = true;
    s.Frames(10);
    EXPECT_EQ(s.playerHits.hits.size(), 1u);
    EXPECT_EQ(s.coinHits.hits.size(), 1u);
}

// A contact goes to the object holding the touching collider and to the object holding the body
// above it, but not to sibling colliders under the same body.
TEST(Physics2DTest, ABodyHearsItsChildrensContacts) {
    Engine e;
    e.time().fixedDeltaTime = 0.02;
    GameObject& player = e.CreateObject("Player");
    player.AddComponent<engine::Rigidbody2D>();
    Hits& bodyHits = player.AddComponent<Hits>();
    GameObject& hitbox = player.CreateChild("Hitbox");
    auto& hitboxCollider = hitbox.AddComponent<engine::CircleCollider2D>();
    Hits& hitboxHits = hitbox.AddComponent<Hits>();
    // A second collider under the same body, overlapping the first: never a pair.
    GameObject& feet = player.CreateChild("Feet");
    feet.AddComponent<engine::BoxCollider2D>();
    Hits& feetHits = feet.AddComponent<Hits>();
    e.TickHeadless();
    EXPECT_TRUE(bodyHits.hits.empty());
    EXPECT_TRUE(feetHits.hits.empty());

    GameObject& wall = e.CreateObject("Wall");
    wall.transform().SetLocalPosition({0, 3, 0});
    // One unit high around y = 3, so its lower edge is at 2.5, just above the hitbox's new center
    // at 2.2 and far from the feet at the origin.
    wall.AddComponent<engine::BoxCollider2D>().size = {4, 1};
    hitbox.transform().SetLocalPosition({0, 2.2f, 0});
    e.TickHeadless();
    e.TickHeadless();
    ASSERT_EQ(hitboxHits.hits.size(), 1u);
    ASSERT_EQ(bodyHits.hits.size(), 1u);
    // The body's copy still names the child's collider as self, so a handler on the player can
    // tell which part was hit.
    EXPECT_EQ(bodyHits.hits[0].self, &hitboxCollider);
    EXPECT_EQ(bodyHits.hits[0].otherObject, &wall);
    EXPECT_TRUE(feetHits.hits.empty());
}

TEST(Physics2DTest, ACallbackThatSwitchesTheOtherSideOffSilencesIt) {
    Scene s;
    s.playerHits.deactivateOnHit = &s.coin;  // the player registered first, so hears first
    Scene::Put(s.coin, 0.5f);
    s.Frames(2);
    EXPECT_EQ(s.playerHits.hits.size(), 1u);
    // Both sides were due to hear of the same entry, but the player's callback deactivated the
    // coin first, so the coin's callback is skipped.
    EXPECT_TRUE(s.coinHits.hits.empty());
    EXPECT_FALSE(s.coin.activeSelf());
}

// One frame pins the order of three things. The coin arrives in FixedUpdate, the world must then
// find the overlap, and the stepper must then see the hit already recorded. With the world
// stepping first or last, the stepper would count 0.
TEST(Physics2DTest, TheWorldStepsAfterFixedUpdateAndBeforeTheExternalStepper) {
    struct Arrive : engine::Component {
        // Must be set before the first frame, as FixedUpdate uses it without a null check.
        GameObject* coin = nullptr;
        void FixedUpdate() override { coin->transform().SetLocalPosition({0.5f, 0, 0}); }
    };
    struct Stepper : engine::PhysicsStepper {
        const Hits* hits = nullptr;
        size_t seen = 0;
        // Overwritten at each step; with a single step in the test it holds the count from that
        // one.
        void Step(double) override { seen = hits->hits.size(); }
    } stepper;
    Scene s;
    s.player.AddComponent<Arrive>().coin = &s.coin;
    stepper.hits = &s.playerHits;
    // The engine calls the stepper through this address in later frames. It is declared before the
    // scene, so it outlives the engine.
    s.e.SetPhysics(&stepper);
    s.Frames(1);
    EXPECT_EQ(stepper.seen, 1u);
}

// A fresh engine must know these names with nothing registered by the test, since templates refer
// to components by name.
TEST(Physics2DTest, TemplatesCanNameTheEngineComponents) {
    Engine e;
    for (const char* name :
         {"BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D", "Rigidbody2D", "MeshFilter",
          "MeshRenderer", "LineRenderer", "ParticleSystem", "BlobShadow", "Camera", "PostEffect"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(e.componentRegistry().Has(name));
    }
    auto made = e.componentRegistry().Create("CapsuleCollider2D");
    // The component is configured while attached to no object, so Configure may rely only on the
    // JSON it is given.
    made->Configure(
        nlohmann::json{{"size", {2, 1}}, {"direction", "horizontal"}, {"offset", {0, 1}}});
    auto* capsule = dynamic_cast<engine::CapsuleCollider2D*>(made.get());
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction, CapsuleDirection::Horizontal);
    EXPECT_EQ(capsule->size, glm::vec2(2, 1));
    EXPECT_EQ(capsule->offset, glm::vec2(0, 1));
}

// Moves its object along x by frame time, not by fixed step, so its path is the same whatever step
// length the physics uses.
struct Mover : engine::Component {
    float speed = 0.0f;
    void Update() override {
        glm::vec3 p = transform().localPosition();
        p.x += speed * static_cast<float>(engine().time().deltaTime);
        transform().SetLocalPosition(p);
    }
};

// A hundred headless frames of 0.02 s make 2 s, in which the coin travels about 20 units, from -5
// to about 15. It passes the player near 0.5 s: steps 1 s apart miss that moment, and steps of
// 0.02 s catch it.
TEST(Physics2DTest, OverlapsAreSeenOnlyAtFixedSteps) {
    // The coin crosses the player in 0.2 s; a 1 s step never sees it inside (by design).
    const struct {
        double step;
        size_t expected;
    } kCases[] = {{1.0, 0}, {0.02, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.step);
        Scene s;
        // Replaces the step length set by the scene's constructor.
        s.e.time().fixedDeltaTime = c.step;
        Scene::Put(s.coin, -5);
        s.coin.AddComponent<Mover>().speed = 10;
        s.Frames(100);
        // Proves the coin really went past the player, so that zero hits cannot simply mean it
        // never arrived.
        EXPECT_GT(s.coin.transform().position().x, 10.0f);
        EXPECT_EQ(s.playerHits.hits.size(), c.expected);
    }
}

// Forty coins share four positions, 0 to 0.9 along x, so one body gains and loses many pairs at
// once. The world is stepped directly to keep the rest of the engine's frame out of the count.
TEST(Physics2DTest, SteadyStepsAllocateNothing) {
    Engine e;
    GameObject& player = e.CreateObject("Player");
    player.AddComponent<engine::Rigidbody2D>();
    player.AddComponent<engine::CapsuleCollider2D>();
    for (int i = 0; i < 40; ++i) {
        GameObject& o = e.CreateObject("Coin");
        o.transform().SetLocalPosition({static_cast<float>(i % 4) * 0.3f, 0, 0});
        o.AddComponent<engine::CircleCollider2D>();
    }
    PhysicsWorld2D& world = e.physics2D();
    // Warm-up steps with the player among the coins let the world's buffers grow to their working
    // size before counting starts.
    for (int i = 0; i < 3; ++i)
        world.Step(0.05);
    const long before = gQbAllocations.load();
    ASSERT_GT(before, 0);  // the counter is live
    for (int i = 0; i < 100; ++i) {
        // Even rounds send the player away to x = 50 and odd rounds bring it back, so pairs keep
        // ending and beginning; a still scene would not exercise that.
        player.transform().SetLocalPosition({(i % 2) ? 0.0f : 50.0f, 0, 0});
        world.Step(0.05);
    }
    EXPECT_EQ(gQbAllocations.load() - before, 0);
}

}  // namespace

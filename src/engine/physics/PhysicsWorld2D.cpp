/*
 * Finds the registered colliders that have begun to overlap and tells both sides. Step snapshots
 * each eligible collider's world shape, tests the pairs with Overlaps and records each overlap as
 * a 64-bit key; a key missing from the previous step's sorted list becomes an entry. Entries are
 * delivered only after the scan, once the new list has replaced the old. Ids tie this together:
 * Register hands them out, keys are built from them, and Unregister purges an id's keys before it
 * can be reused. The shape tests compare a squared distance with a reach, except box against box,
 * which looks for a separating axis.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerContact.h"

namespace engine {

namespace {

// Float rotations leave exact contacts a hair apart; this much still counts as touching.
constexpr float kTouch = 1e-5f;

using glm::vec2;

float Cross(vec2 a, vec2 b) {
    return a.x * b.y - a.y * b.x;
}

struct Frame {
    vec2 u;  // local x in world
    vec2 v;  // local y in world
};

// v is u turned by 90 degrees, so both have unit length and a dot product with them reads off a
// local coordinate. At 90 degrees u is (0, 1) and v is (-1, 0).
Frame FrameOf(const WorldShape2D& s) {
    const float r = glm::radians(s.angleDegrees);
    const float c = std::cos(r);
    const float n = std::sin(r);
    return {vec2(c, n), vec2(-n, c)};
}

vec2 ToLocal(const WorldShape2D& s, const Frame& f, vec2 p) {
    const vec2 d = p - s.center;
    return {glm::dot(d, f.u), glm::dot(d, f.v)};
}

// A capsule as the set of points within radius of the segment a-b, which turns its overlap tests
// into distance tests on that segment.
struct Capsule {
    vec2 a;
    vec2 b;
    float radius;
};

Capsule CapsuleOf(const WorldShape2D& s) {
    const Frame f = FrameOf(s);
    const bool vertical = s.direction == CapsuleDirection::Vertical;
    const float radius = vertical ? s.halfSize.x : s.halfSize.y;
    // The caps take one radius off each end: a vertical half size of (0.5, 2) gives radius 0.5 and
    // a segment reaching 1.5 either way from the center. A capsule wider than it is long clamps to
    // 0 and acts as a circle of that radius.
    const float half = std::max(0.0f, (vertical ? s.halfSize.y : s.halfSize.x) - radius);
    const vec2 axis = (vertical ? f.v : f.u) * half;
    return {s.center - axis, s.center + axis, radius};
}

float PointSegmentDist2(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length, as a round capsule has, would divide by zero; t = 0 then measures
    // to a.
    float t = len2 > 0.0f ? glm::dot(p - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const vec2 d = p - (a + ab * t);
    return glm::dot(d, d);
}

float SegmentSegmentDist2(vec2 a, vec2 b, vec2 c, vec2 d) {
    // The signs of d1 and d2 tell on which side of line a-b the points c and d lie; d3 and d4 do
    // the same for a and b against line c-d.
    const float d1 = Cross(b - a, c - a);
    const float d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c);
    const float d4 = Cross(d - c, b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0.0f;  // proper crossing; every other contact has an endpoint on the other side
    return std::min(std::min(PointSegmentDist2(a, c, d), PointSegmentDist2(b, c, d)),
                    std::min(PointSegmentDist2(c, a, b), PointSegmentDist2(d, a, b)));
}

// p is in the box's local frame. Clamping gives the box's nearest point, so a point inside has
// distance 0.
float PointBoxDist2(vec2 p, vec2 half) {
    const vec2 q = glm::clamp(p, -half, half);
    const vec2 d = p - q;
    return glm::dot(d, d);
}

// Segment a-b given in the box's local frame, against the box [-half, half].
float SegmentBoxDist2(vec2 a, vec2 b, vec2 half) {
    bool separated = std::max(a.x, b.x) < -half.x || std::min(a.x, b.x) > half.x ||
                     std::max(a.y, b.y) < -half.y || std::min(a.y, b.y) > half.y;
    // The segment's normal is the last axis that can separate the two. It stays unnormalized, as
    // both sides of the test scale with its length. With half (1, 1), a (3, 0) and b (0, 3), n is
    // (-3, -3) and 9 > 6 means apart, though the bounds on x and y overlap. A zero-length segment
    // has no normal and skips this.
    const vec2 n(a.y - b.y, b.x - a.x);
    if (!separated && (n.x != 0.0f || n.y != 0.0f))
        separated = std::abs(glm::dot(a, n)) > half.x * std::abs(n.x) + half.y * std::abs(n.y);
    if (!separated)
        return 0.0f;
    // Apart: the closest points include a vertex of one of the two.
    float best = std::min(PointBoxDist2(a, half), PointBoxDist2(b, half));
    const vec2 corners[4] = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    for (const vec2& c : corners)
        best = std::min(best, PointSegmentDist2(c, a, b));
    return best;
}

// Compares squares to avoid a root; the slack is added to the reach before squaring, so it stays a
// length.
bool Within(float dist2, float reach) {
    const float r = reach + kTouch;
    return dist2 <= r * r;
}

bool BoxBox(const WorldShape2D& a, const WorldShape2D& b) {
    const Frame fa = FrameOf(a);
    const Frame fb = FrameOf(b);
    const vec2 d = b.center - a.center;
    const vec2 axes[4] = {fa.u, fa.v, fb.u, fb.v};
    // Two rectangles are apart exactly when their projections leave a gap on one of these four
    // axes. Unit boxes 1 apart along x give 1 against 0.5 + 0.5, so they touch.
    for (const vec2& axis : axes) {
        const float ra = a.halfSize.x * std::abs(glm::dot(fa.u, axis)) +
                         a.halfSize.y * std::abs(glm::dot(fa.v, axis));
        const float rb = b.halfSize.x * std::abs(glm::dot(fb.u, axis)) +
                         b.halfSize.y * std::abs(glm::dot(fb.v, axis));
        if (std::abs(glm::dot(d, axis)) > ra + rb + kTouch)
            return false;
    }
    return true;
}

bool BoxCircle(const WorldShape2D& box, const WorldShape2D& circle) {
    const Frame f = FrameOf(box);
    return Within(PointBoxDist2(ToLocal(box, f, circle.center), box.halfSize), circle.radius);
}

bool CircleCircle(const WorldShape2D& a, const WorldShape2D& b) {
    const vec2 d = b.center - a.center;
    return Within(glm::dot(d, d), a.radius + b.radius);
}

bool CapsuleCircle(const WorldShape2D& capsule, const WorldShape2D& circle) {
    const Capsule c = CapsuleOf(capsule);
    return Within(PointSegmentDist2(circle.center, c.a, c.b), c.radius + circle.radius);
}

bool CapsuleBox(const WorldShape2D& capsule, const WorldShape2D& box) {
    // Moving the segment into the box's frame makes the box axis-aligned around the origin, as
    // SegmentBoxDist2 needs.
    const Capsule c = CapsuleOf(capsule);
    const Frame f = FrameOf(box);
    return Within(SegmentBoxDist2(ToLocal(box, f, c.a), ToLocal(box, f, c.b), box.halfSize),
                  c.radius);
}

bool CapsuleCapsule(const WorldShape2D& a, const WorldShape2D& b) {
    const Capsule ca = CapsuleOf(a);
    const Capsule cb = CapsuleOf(b);
    return Within(SegmentSegmentDist2(ca.a, ca.b, cb.a, cb.b), ca.radius + cb.radius);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    // The smaller id goes in the high half, so the order of the pair doesn't matter: (7, 3) and
    // (3, 7) give the same key.
    if (a > b)
        std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Keeps the result usable both as an index into the 32 masks and as a shift count for a 32-bit
// value.
int LayerIndex(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}

void DeliverTo(GameObject& o, const TriggerContact& contact) {
    // By index: a callback may add components.
    for (size_t i = 0; i < o.componentCount(); ++i) {
        // Asked again before each component, because the callback before it may have switched the
        // object off.
        if (!o.activeInHierarchy())
            return;
        Component& c = o.component(i);
        if (c.enabled())
            c.OnTriggerEnter(contact);
    }
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() {
    for (uint32_t& m : layerMask_)
        m = 0xFFFFFFFFu;
    colliders_.reserve(64);
    freeIds_.reserve(64);
    items_.reserve(64);
    entries_.reserve(32);
    touching_.reserve(128);
    touchingNext_.reserve(128);
}

void PhysicsWorld2D::Register(Collider2D* collider) {
    // An id of 0 or more marks a registered collider, so registering twice doesn't list it twice.
    if (!collider || collider->physicsId_ >= 0)
        return;
    uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = nextId_++;
    }
    collider->physicsId_ = id;
    colliders_.push_back(collider);
}

void PhysicsWorld2D::Unregister(Collider2D* collider) {
    if (!collider || collider->physicsId_ < 0)
        return;
    // Read before the field is reset, because the purge and the free list below still need it.
    const uint32_t id = static_cast<uint32_t>(collider->physicsId_);
    collider->physicsId_ = -1;
    // Erase, not swap: the scan order (and with it the report order) stays registration order.
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), collider), colliders_.end());
    // Its pairs are forgotten now, so the id can be given to the next collider.
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [id](uint64_t k) {
                                       // Either half of a key may hold the id. remove_if keeps the
                                       // remaining keys in order, so the list stays sorted for the
                                       // binary search in Step.
                                       return static_cast<uint32_t>(k >> 32) == id ||
                                              static_cast<uint32_t>(k) == id;
                                   }),
                    touching_.end());
    freeIds_.push_back(id);
}

void PhysicsWorld2D::SetLayerCollision(int a, int b, bool collide) {
    a = LayerIndex(a);
    b = LayerIndex(b);
    // Both rows are written to keep the table symmetric, since LayersCollide looks only at the row
    // of its first argument.
    if (collide) {
        layerMask_[a] |= 1u << b;
        layerMask_[b] |= 1u << a;
    } else {
        layerMask_[a] &= ~(1u << b);
        layerMask_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld2D::LayersCollide(int a, int b) const {
    return (layerMask_[LayerIndex(a)] >> LayerIndex(b)) & 1u;
}

bool PhysicsWorld2D::Overlaps(const WorldShape2D& a, const WorldShape2D& b) {
    using S = ColliderShape;
    if (a.shape == S::Box && b.shape == S::Box)
        return BoxBox(a, b);
    if (a.shape == S::Circle && b.shape == S::Circle)
        return CircleCircle(a, b);
    if (a.shape == S::Capsule && b.shape == S::Capsule)
        return CapsuleCapsule(a, b);
    if (a.shape == S::Box && b.shape == S::Circle)
        return BoxCircle(a, b);
    if (a.shape == S::Circle && b.shape == S::Box)
        return BoxCircle(b, a);
    if (a.shape == S::Capsule && b.shape == S::Circle)
        return CapsuleCircle(a, b);
    if (a.shape == S::Circle && b.shape == S::Capsule)
        return CapsuleCircle(b, a);
    // Only a capsule with a box is left here, in either order.
    if (a.shape == S::Capsule)
        return CapsuleBox(a, b);
    return CapsuleBox(b, a);
}

void PhysicsWorld2D::Step(double /*dt*/) {
    // Shapes and bodies once per collider, then every pair against them.
    items_.clear();
    for (Collider2D* c : colliders_) {
        GameObject& o = c->gameObject();
        if (!c->enabled() || o.isDestroyed() || !o.activeInHierarchy())
            continue;
        const Rigidbody2D* body = nullptr;
        GameObject* bodyObject = nullptr;
        // Climbs from the collider's own object, so the nearest body wins and an unsimulated one
        // hides any body above it. Without a body, bodyObject ends at the root and is reset below.
        for (GameObject* p = &o; p && !body; p = p->parent()) {
            body = p->GetComponent<Rigidbody2D>();
            bodyObject = p;
        }
        if (!body)
            bodyObject = nullptr;
        else if (!body->simulated)
            continue;
        // Colliders of unsimulated bodies were skipped above, so having a body here means it is
        // simulated.
        items_.push_back({c, bodyObject, c->WorldShape(), static_cast<uint32_t>(c->physicsId_),
                          o.layer(), body != nullptr});
    }

    touchingNext_.clear();
    entries_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& a = items_[i];
        for (size_t j = i + 1; j < items_.size(); ++j) {
            const Item& b = items_[j];
            if (!a.simulated && !b.simulated)
                continue;
            // Colliders carried by the same body never meet each other.
            if (a.bodyObject && a.bodyObject == b.bodyObject)
                continue;
            // The mask lookup comes first because it is far cheaper than the shape test.
            if (!LayersCollide(a.layer, b.layer) || !Overlaps(a.shape, b.shape))
                continue;
            const uint64_t key = PairKey(a.id, b.id);
            touchingNext_.push_back(key);
            // touching_ still holds the previous step's keys here, so a miss means the contact is
            // new.
            if (!std::binary_search(touching_.begin(), touching_.end(), key))
                entries_.push_back({a.collider, b.collider, a.bodyObject, b.bodyObject});
        }
    }
    // Sorted for the next step's search, and swapped before any callback runs, so an Unregister
    // made by a callback purges the list that step will read.
    std::sort(touchingNext_.begin(), touchingNext_.end());
    touching_.swap(touchingNext_);

    // After the scan: callbacks may switch objects off, which unregisters their colliders.
    for (const Entry& e : entries_) {
        Deliver(e.a, e.b, e.bodyA);
        Deliver(e.b, e.a, e.bodyB);
    }
}

void PhysicsWorld2D::Deliver(Collider2D* self, Collider2D* other, GameObject* body) {
    GameObject& o = self->gameObject();
    // An earlier callback of this step may have switched the receiver off.
    if (!o.activeInHierarchy())
        return;
    GameObject& otherObject = other->gameObject();
    const TriggerContact contact{self, other, &otherObject, otherObject.layer()};
    DeliverTo(o, contact);
    // The body's object hears the same contact, with self still the collider that met the other.
    // The check against o keeps a body on the collider's own object from hearing it twice.
    if (body && body != &o && body->activeInHierarchy())
        DeliverTo(*body, contact);
}

}  // namespace engine

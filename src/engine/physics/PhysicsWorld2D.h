// PhysicsWorld2D: the trigger physics of one engine. At each physics step it tests every pair
// of active colliders of which at least one belongs to a simulated Rigidbody2D (on the
// collider's object or an ancestor) and whose layers collide, and for each pair that overlaps
// now but did not at the previous step it calls OnTriggerEnter on both sides: on the
// components of the collider's object and, when different, of the body's object. A contact is
// reported once per entry; staying inside reports nothing; leaving and coming back reports
// again. Steps allocate nothing once the pools have grown to the scene's size.
// A collider whose nearest body is not simulated takes part in no pair at all. Layers outside
// 0..31 count as layer 0. Touching within 1e-5 units counts as overlapping.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class GameObject;

class PhysicsWorld2D {
  public:
    PhysicsWorld2D();

    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    // Whether objects on layers a and b can touch (all pairs can by default).
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    void Step(double dt);

    // Exact overlap tests of world shapes (touching edges count as overlapping).
    static bool Overlaps(const WorldShape2D& a, const WorldShape2D& b);

    size_t colliderCount() const { return colliders_.size(); }

  private:
    struct Item {
        Collider2D* collider;
        GameObject* bodyObject;  // nullptr without a body
        WorldShape2D shape;
        uint32_t id;
        int layer;
        bool simulated;  // has a simulated body
    };
    struct Entry {
        Collider2D* a;
        Collider2D* b;
        GameObject* bodyA;
        GameObject* bodyB;
    };
    static void Deliver(Collider2D* self, Collider2D* other, GameObject* body);

    std::vector<Collider2D*> colliders_;
    std::vector<uint32_t> freeIds_;
    uint32_t nextId_ = 0;
    std::vector<Item> items_;             // scratch of one step
    std::vector<Entry> entries_;          // scratch of one step
    std::vector<uint64_t> touching_;      // sorted keys of pairs overlapping at the last step
    std::vector<uint64_t> touchingNext_;  // built during a step, then swapped
    uint32_t layerMask_[32];
};

}  // namespace engine

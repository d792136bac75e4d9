// TriggerContact: what a component hears when one of its object's colliders begins to
// overlap another collider.
#pragma once

namespace engine {

class Collider2D;
class GameObject;

struct TriggerContact {
    Collider2D* self = nullptr;   // the collider on the receiving object (or its child)
    Collider2D* other = nullptr;  // the collider it met
    GameObject* otherObject = nullptr;
    int otherLayer = 0;
};

}  // namespace engine

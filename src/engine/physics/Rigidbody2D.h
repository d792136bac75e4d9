// Rigidbody2D: marks an object whose colliders (its own and its children's) take part in
// contacts. Only pairs in which at least one side belongs to a simulated body are tested, as in
// typical engines; nothing is moved by forces here (every body is kinematic).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Rigidbody2D : public Component {
  public:
    // While false the body's colliders report nothing, and re-enabling it reports overlaps
    // that exist then as new entries.
    bool simulated = true;
    void Configure(const nlohmann::json& params) override;  // "simulated": bool
};

}  // namespace engine

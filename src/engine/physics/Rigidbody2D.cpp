/*
 * Reads the simulated flag; a missing or non-boolean value leaves it unchanged.
 */
#include "engine/physics/Rigidbody2D.h"

#include <nlohmann/json.hpp>

namespace engine {

void Rigidbody2D::Configure(const nlohmann::json& params) {
    if (auto it = params.find("simulated"); it != params.end() && it->is_boolean())
        simulated = it->get<bool>();
}

}  // namespace engine

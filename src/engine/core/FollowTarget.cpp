/*
 * Start turns the configured path into a target transform and a world-space offset, and LateUpdate
 * applies that offset again each time it runs. Configure has to come before Start, which looks the
 * path up. When the lookup fails, LateUpdate leaves the object where it is.
 */
#include "engine/core/FollowTarget.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/JsonParams.h"

namespace engine {

void FollowTarget::Configure(const nlohmann::json& params) {
    if (auto it = params.find("target"); it != params.end() && it->is_string())
        targetPath = it->get<std::string>();
    ReadVec3(params, "axes", axes);
}

void FollowTarget::Start() {
    const GameObject* parent = gameObject().parent();
    GameObject* target = parent && !targetPath.empty() ? parent->Find(targetPath) : nullptr;
    if (!target) {
        engine().log().Warning("FollowTarget \"{}\": no \"{}\" to follow", gameObject().Path(),
                               targetPath);
        return;
    }
    target_ = &target->transform();
    offset_ = transform().position() - target_->position();
}

void FollowTarget::LateUpdate() {
    if (!target_)
        return;
    const glm::vec3 own = transform().position();
    const glm::vec3 want = target_->position() + offset_;
    // With axes (1, 0, 0), own (2, 5, 0) and want (6, 9, 0) give (6, 5, 0).
    transform().SetPosition(own + (want - own) * axes);
}

}  // namespace engine

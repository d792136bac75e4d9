// CanvasGroup: alpha and touch rules for a whole subtree. Alphas multiply down the tree; a
// group that does not block lets touches pass through its subtree to what lies behind it; a
// group that is not interactable still catches touches but hands them to no one.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the alphas of every group from `object` up.
    static float EffectiveAlpha(const GameObject& object);

    // Template parameters: "alpha", "interactable", "blocksRaycasts".
    void Configure(const nlohmann::json& params) override;
};

}  // namespace engine

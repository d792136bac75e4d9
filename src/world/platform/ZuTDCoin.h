// ZuTDCoin: one of the three reusable coins. Shown, it pops up at its place in the wall's
// frame; touched by the cube (and only the cube), it pays its value once, into the coins and
// the score alike, bursts and disappears.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

class ZuTDCoin : public engine::Component {
  public:
    static constexpr float ShowAniDuration = 0.7f;
    static constexpr float ShowAniDelay = 0.5f;

    // Template parameters: "meshSize": [diameter, diameter, thickness] and "color": [r, g, b,
    // a], the round coin made when its mesh filter brings no mesh of its own.
    void Configure(const nlohmann::json& params) override;

    void Create(int _coinCount);
    void Show(const glm::vec3& vec3LocalPos);
    void Hide();
    void OnTriggerEnter(const engine::TriggerContact& contact) override;

    int GetCoinCount() const { return coinCount; }
    // "small", "middle" or "big" by value (1, 3, 5), as the trace names the coins.
    static const char* SizeName(int coinCount);

  private:
    glm::vec3 vec3ShowScale{1.0f};
    glm::vec3 vec3HideScale{0.0f};
    int coinCount = 1;
    engine::Mesh mesh;
    glm::vec3 vec3MeshSize{1.0f, 1.0f, 0.2f};
    glm::vec4 meshColor{1.0f, 0.8f, 0.1f, 1.0f};
};

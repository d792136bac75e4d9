// ZuTDObstacle: one block of the obstacle wall. A shown block is solid (collider on, opaque
// colours); a hidden block is a faint ghost the cube passes through (collider off, spike
// off). A spike, once given, stays until the block is hidden.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {
class Collider2D;
}

class ZuTDObstacle : public engine::Component {
  public:
    // Template parameters: "meshSize": [x, y, z], the block's box when its mesh filter brings
    // no mesh of its own.
    void Configure(const nlohmann::json& params) override;

    void Create();
    void Show(bool withSpike);
    void Hide();
    void SetScale(const glm::vec3& vec3Scale);

    bool IsShown() const { return isShown; }
    bool HasSpike() const;
    const engine::Mesh& GetMesh() const { return mesh; }
    const engine::Mesh& GetSpikeMesh() const { return spikeMesh; }

  private:
    void SetOpaqueColors();
    void ApplyColors();

    engine::Mesh mesh;
    std::vector<glm::vec4> arrColor;
    engine::Collider2D* collider2D = nullptr;
    engine::GameObject* spikeObj = nullptr;
    engine::Mesh spikeMesh;
    glm::vec3 vec3MeshSize{1.0f, 1.0f, 1.0f};
    bool isShown = false;
};

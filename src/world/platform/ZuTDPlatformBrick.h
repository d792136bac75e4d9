// ZuTDPlatformBrick: one brick of a pillar column. It owns a private copy of its mesh, so
// recolouring it never touches another brick, and recolours it in place (same colour array,
// no reallocation). A beat pulse deepens it at once and brings it back to its resting depth;
// a newer pulse always takes over from an older one.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

class ZuTDPlatformBrick : public engine::Component {
  public:
    static constexpr float TileSize = 2.0f;
    static constexpr float BeatDetectAddSize = 4.0f;

    // Template parameters: "meshSize": [x, y, z], the box built when the object's mesh filter
    // brings no mesh of its own.
    void Configure(const nlohmann::json& params) override;

    void Create();
    void SetVertexColorFrontBackBottom(const glm::vec4& frontColor, const glm::vec4& backColor,
                                       const glm::vec4& btmColor);
    void SetVertexColor(const glm::vec4& color);
    void SetScaleZ(float sizeZ);
    void PlayBeatDetectFX(float addSizeMultiply);

    const engine::Mesh& GetMesh() const { return mesh; }
    const glm::vec3& GetScale() const { return vec3Scale; }

  private:
    static constexpr float DisappearBeatDetectDuration = 0.5f;
    static constexpr float DisappearBeatDetectDelay = 0.1f;

    void ApplyColors();

    engine::Transform* cachedTransform = nullptr;
    engine::Mesh mesh;
    std::vector<glm::vec4> arrColor;
    glm::vec3 vec3Scale{2.0f, 2.0f, 2.0f};
    glm::vec3 vec3MeshSize{1.0f, 1.0f, 1.0f};
};

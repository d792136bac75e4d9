// WaterSurface: a low-poly sea. Its mesh is a flat grid in the object's local xz plane, built
// once; the renderer lifts the vertices in gentle waves on the engine's real-time clock and
// shades every triangle flat, tinted by the material's "_FresColor". The surface follows the
// viewing camera along x in whole cells, so it never ends and its facets never swim.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class WaterSurface : public Component {
  public:
    WaterSurface();

    Material material;
    Material* sharedMaterial = &material;

    glm::vec2 size{160.0f, 80.0f};  // x and z extent, world units before scale
    int cellsX = 48;
    int cellsZ = 24;
    float waveHeight = 0.35f;  // crest above rest, world units
    float waveLength = 9.0f;
    float waveSpeed = 0.5f;  // wave cycles per second
    bool followCamera = true;

    const Mesh& mesh() const { return mesh_; }
    float cellSizeX() const { return size.x / static_cast<float>(cellsX); }

    // Template parameters: "size": [x, z], "cells": [x, z], "waveHeight", "waveLength",
    // "waveSpeed", "color": [r,g,b,a] (the "_FresColor"), "followCamera".
    void Configure(const nlohmann::json& params) override;
    void Awake() override;

  private:
    void Build();

    Mesh mesh_;
    uint32_t builds_ = 0;  // a rebuilt grid never reuses a version the renderer saw
};

}  // namespace engine

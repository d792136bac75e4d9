// WaterSurface: a low-poly sea. Its mesh is a flat grid in the object's local xz plane, built
// once; the renderer lifts the vertices in gentle waves on the engine's real-time clock and
// shades every triangle flat, tinted by the material's "_FresColor". The surface follows the
// viewing camera along x in whole cells, so it never ends and its facets never swim.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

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

    // Its triangles come two per cell, cell by cell along x, row by row along z, over the
    // cells and extent it was built with.
    const Mesh& mesh() const { return mesh_; }
    glm::ivec2 meshCells() const { return meshCells_; }
    float cellSizeX() const { return size.x / static_cast<float>(cellsX); }

    // The mesh's cells a view may show: for each row of cells along z, the first column and one
    // past the last whose cell, lifted by any wave, is not wholly outside the view volume (clip
    // space, -w <= x, y, z <= w). localToClip takes the mesh's positions to clip space;
    // liftInClip is what a lift of the full wave height adds there. Cautious: it keeps a cell
    // more on either side, and a row it keeps nothing of is an empty range.
    void CellsInView(const glm::mat4& localToClip, const glm::vec4& liftInClip,
                     std::vector<glm::ivec2>& columns) const;

    // Template parameters: "size": [x, z], "cells": [x, z], "waveHeight", "waveLength",
    // "waveSpeed", "color": [r,g,b,a] (the "_FresColor"), "followCamera".
    void Configure(const nlohmann::json& params) override;
    void Awake() override;

  private:
    void Build();

    Mesh mesh_;
    glm::ivec2 meshCells_{0, 0};
    glm::vec2 meshSize_{0.0f, 0.0f};
    uint32_t builds_ = 0;  // a rebuilt grid never reuses a version the renderer saw
};

}  // namespace engine

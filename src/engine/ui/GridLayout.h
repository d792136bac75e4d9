// GridLayout: places the active children of its object in rows of `columns` cells from the
// top left, each cell `cellSize` large with `spacing` between cells. It lays out on Apply and
// before every frame's drawing (LateUpdate), so added or hidden children take their places.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class GridLayout : public Component {
  public:
    int columns = 1;
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};

    void Apply();
    void LateUpdate() override { Apply(); }

    // Template parameters: "columns", "cellSize": [w, h], "spacing": [x, y].
    void Configure(const nlohmann::json& params) override;
};

}  // namespace engine

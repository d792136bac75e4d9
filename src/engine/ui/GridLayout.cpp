/*
 * Sets the anchors, size and position of the active children anew on each pass, from the grid's
 * own rectangle and each child's pivot, so values set on them elsewhere last only until the next
 * Apply.
 */
#include "engine/ui/GridLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayout::Apply() {
    GameObject& self = gameObject();
    const RectTransform* own = self.GetComponent<RectTransform>();
    // The children sit relative to the grid's own pivot: find its top left.
    glm::vec2 topLeft{0.0f};
    if (own)
        topLeft = {-own->sizeDelta.x * own->pivot.x, own->sizeDelta.y * (1.0f - own->pivot.y)};
    // At least one column, as the index is divided by it.
    const int cols = std::max(columns, 1);
    int index = 0;
    for (size_t i = 0; i < self.childCount(); ++i) {
        GameObject& c = self.child(i);
        if (!c.activeSelf())
            continue;
        const int col = index % cols;
        const int row = index / cols;
        // Counted before the RectTransform check, so an active child without one leaves its cell
        // empty; an inactive child takes no cell.
        ++index;
        RectTransform* rt = c.GetComponent<RectTransform>();
        if (!rt)
            continue;
        // Cells are anchored to the grid's pivot and centred on their own pivot.
        rt->anchorMin = rt->anchorMax = own ? own->pivot : glm::vec2(0.5f);
        rt->sizeDelta = cellSize;
        // A 400 x 600 grid with pivot (0.5, 1) has topLeft (-200, 0). With cells of 100, spacing
        // 10, 3 columns and child pivots of 0.5, index 4 falls in column 1, row 1, at (-40, -160).
        const float x = topLeft.x + col * (cellSize.x + spacing.x) + cellSize.x * rt->pivot.x;
        const float y =
            topLeft.y - row * (cellSize.y + spacing.y) - cellSize.y * (1.0f - rt->pivot.y);
        rt->SetAnchoredPosition({x, y});
    }
}

void GridLayout::Configure(const nlohmann::json& params) {
    if (auto it = params.find("columns"); it != params.end() && it->is_number_integer())
        columns = it->get<int>();
    auto vec2 = [&params](const char* key, glm::vec2& out) {
        auto it = params.find(key);
        if (it != params.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
            (*it)[1].is_number())
            out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    };
    vec2("cellSize", cellSize);
    vec2("spacing", spacing);
}

}  // namespace engine

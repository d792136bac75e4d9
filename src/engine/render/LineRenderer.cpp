/*
 * Keeps the polyline's points in an array whose length SetPositionCount alone decides. Both
 * setters write only inside that length, so the count has to be set first or the points are
 * dropped.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    const size_t n = static_cast<size_t>(std::max(0, count));
    // Room for a few points at first use, so small lines that grow a little do not reallocate.
    if (positions_.capacity() == 0)
        positions_.reserve(std::max<size_t>(n, 8));
    // Points that remain keep their values; added ones start at the origin.
    positions_.resize(n, glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < positionCount())
        positions_[static_cast<size_t>(index)] = p;
}

void LineRenderer::SetPositions(const glm::vec3* points, int count) {
    // A negative count copies nothing.
    const int n = std::min(count, positionCount());
    for (int i = 0; i < n; ++i)
        positions_[static_cast<size_t>(i)] = points[i];
}

void LineRenderer::Configure(const nlohmann::json& params) {
    if (auto it = params.find("positionCount"); it != params.end() && it->is_number())
        SetPositionCount(it->get<int>());
    if (auto it = params.find("width"); it != params.end() && it->is_number())
        width = it->get<float>();
}

}  // namespace engine

// ZuGlobalFunctions: stateless helpers shared across the game: number text with thousands
// separators (the language's, "," unless told) and a point on a cubic Bezier.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

class ZuGlobalFunctions {
  public:
    ZuGlobalFunctions() = delete;

    // Below 1000 (negatives too) the plain decimal; else every group of three digits is set
    // off by `separator` ("1,234,567,890"; German: "1.234.567.890").
    static std::string GetModifiedNumberText(int num, char separator = ',');
    static std::string GetModifiedNumberText(int64_t num, char separator = ',');

    // u^3 p0 + 3u^2 t p1 + 3u t^2 p2 + t^3 p3 with u = 1 - t; t is not clamped.
    static glm::vec3 CalculateCubicBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                               const glm::vec3& p2, const glm::vec3& p3);
};

#include "game/ZuGlobalFunctions.h"

#include <fmt/format.h>

std::string ZuGlobalFunctions::GetModifiedNumberText(int num) {
    return GetModifiedNumberText(static_cast<int64_t>(num));
}

std::string ZuGlobalFunctions::GetModifiedNumberText(int64_t num) {
    if (num < 1000)
        return fmt::format("{}", num);
    if (num < 1000000)
        return fmt::format("{},{:03}", num / 1000, num % 1000);
    return fmt::format("{},{:03},{:03}", num / 1000000, (num % 1000000) / 1000, num % 1000);
}

glm::vec3 ZuGlobalFunctions::CalculateCubicBezierPoint(float t, const glm::vec3& p0,
                                                       const glm::vec3& p1, const glm::vec3& p2,
                                                       const glm::vec3& p3) {
    const float u = 1.0f - t;
    const float uu = u * u;
    const float tt = t * t;
    return uu * u * p0 + 3.0f * uu * t * p1 + 3.0f * u * tt * p2 + tt * t * p3;
}

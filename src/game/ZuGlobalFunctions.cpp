/*
 * Groups a number's digits for display and evaluates a cubic Bezier curve; the results depend on
 * the arguments alone.
 */
#include "game/ZuGlobalFunctions.h"

#include <fmt/format.h>

std::string ZuGlobalFunctions::GetModifiedNumberText(int num, char separator) {
    return GetModifiedNumberText(static_cast<int64_t>(num), separator);
}

std::string ZuGlobalFunctions::GetModifiedNumberText(int64_t num, char separator) {
    std::string digits = fmt::format("{}", num);
    if (num < 1000)
        return digits;
    // Every group of three, the leading one too: "9,223,372,036,854,775,807" reads at a glance
    // where "9223372036854,775,807" does not.
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the digits left, itself included, divide by three:
        // 1234567 gets one at i = 1 (6 left) and i = 4 (3 left). The i > 0 test keeps 123456 from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return text;
}

glm::vec3 ZuGlobalFunctions::CalculateCubicBezierPoint(float t, const glm::vec3& p0,
                                                       const glm::vec3& p1, const glm::vec3& p2,
                                                       const glm::vec3& p3) {
    const float u = 1.0f - t;
    const float uu = u * u;
    const float tt = t * t;
    return uu * u * p0 + 3.0f * uu * t * p1 + 3.0f * u * tt * p2 + tt * t * p3;
}

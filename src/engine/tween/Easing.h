// Easing: the named curves that shape a tween's progress. Every curve maps t in [0, 1] to a
// factor that is exactly 0 at t = 0 and exactly 1 at t = 1, except Shake, which is exactly 0
// at both ends (a shake returns to where it began). Inputs outside [0, 1] are clamped.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InCirc,
    OutCirc,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    Shake,
};

float EaseValue(Ease ease, float t);

// The curve named in data files ("linear", "easeOutBack", "easeShake", ...); nullopt if unknown.
std::optional<Ease> EaseFromName(std::string_view name);

// The data-file name of a curve.
std::string_view EaseName(Ease ease);

}  // namespace engine

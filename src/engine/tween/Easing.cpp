/*
 * Turns a tween's progress into a curve factor and maps curves to and from their data-file names.
 * EaseValue answers the two ends itself and computes only what lies between, with a closed formula
 * for each curve; both name lookups scan kNames. Nothing is stored, so calls do not depend on each
 * other.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Peak magnitude of sin(4 pi t) (1 - t) on [0, 1]; dividing by it makes the shake peak 1.
constexpr float kShakePeak = 0.878591628f;

struct NamedEase {
    std::string_view name;
    Ease ease;
};

// A new curve needs an entry here as well as a case in EaseValue; without it EaseFromName cannot
// find the name and EaseName answers linear.
constexpr NamedEase kNames[] = {
    {"linear", Ease::Linear},           {"easeInQuad", Ease::InQuad},
    {"easeOutQuad", Ease::OutQuad},     {"easeInOutQuad", Ease::InOutQuad},
    {"easeInCubic", Ease::InCubic},     {"easeOutCubic", Ease::OutCubic},
    {"easeInCirc", Ease::InCirc},       {"easeOutCirc", Ease::OutCirc},
    {"easeInBack", Ease::InBack},       {"easeOutBack", Ease::OutBack},
    {"easeInOutBack", Ease::InOutBack}, {"easeOutElastic", Ease::OutElastic},
    {"easeShake", Ease::Shake},
};

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are pinned exactly so that tweens land on their targets without rounding.
    if (t <= 0.0f)
        return 0.0f;
    // OutElastic shows why the pin is needed: its formula still gives about 1.0005 at t = 1.
    if (t >= 1.0f)
        return ease == Ease::Shake ? 0.0f : 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f)
                return 2.0f * t * t;
            // The halves meet at 0.5; t = 0.75 gives u = 0.5 and a result of 0.875, mirroring
            // 0.125 at t = 0.25.
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InBack:
            // Negative until t passes about 0.63, so the value first backs away from its target.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
        }
        case Ease::OutElastic: {
            // Period 0.3, phase shifted by a quarter period so the curve leaves 0 rising.
            constexpr float kPeriod = 0.3f;
            return std::pow(2.0f, -10.0f * t) *
                       std::sin((t - kPeriod / 4.0f) * (2.0f * kPi) / kPeriod) +
                   1.0f;
        }
        case Ease::Shake:
            // Two full swings that fade linearly to nothing; t = 0.125 gives 0.875 / 0.8786, about
            // 0.996.
            return std::sin(t * kPi * 4.0f) * (1.0f - t) / kShakePeak;
    }
    // Reached only by a value outside the enum; every enumerator returns above.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const NamedEase& n : kNames) {
        if (n.name == name)
            return n.ease;
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const NamedEase& n : kNames) {
        if (n.ease == ease)
            return n.name;
    }
    return "linear";
}

}  // namespace engine

// ZuUIText: an animated label. It shows numbers with the language's separator between groups
// of three ("," in English, "." in German), fades in and out to the label's own alpha, and runs one
// colour-or-fade animation and one scale pop at a time; each new one cancels its predecessor by id,
// so a stale id never touches another tween. Its working colour lets a fade change only the alpha.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenId.h"

namespace engine {
class TextLabel;
}

class ZuUIText : public engine::Component {
  public:
    static constexpr float FadeDuration = 0.3f;

    void Awake() override;

    void SetValue(std::string_view value);
    void SetValue(int64_t value);
    void SetColor(const glm::vec4& newColor);

    void CancelAniColor();
    void CancelAniScale();
    void CancelAniAll();

    void Show(bool isAni);
    void Hide(bool isAni);

    void AniColor(const glm::vec4& fromColor, const glm::vec4& toColor,
                  const glm::vec4& completeColor, float duration, engine::Ease tweenType);
    void AniScale(const glm::vec3& vec3FromScale, const glm::vec3& vec3ToScale,
                  const glm::vec3& vec3CompleteScale, float duration, engine::Ease tweenType);

    engine::TextLabel* label() { return Bind() ? text : nullptr; }
    const glm::vec4& workingColor() const { return color; }
    float GetMaxAlpha() const { return maxAlpha; }

    // The number as SetValue writes it, into `out`; returns the characters written.
    static size_t FormatNumber(int64_t value, char* out, size_t capacity,
                               char separator = GroupSeparator());
    // The running game's language's group separator; "," without a game or a table.
    static char GroupSeparator();

  protected:
    engine::TextLabel* text = nullptr;
    glm::vec4 color{1.0f};
    float maxAlpha = 1.0f;
    engine::TweenId uniqueIdColor;
    engine::TweenId uniqueIdScale;

  private:
    // Takes the label the first time it is needed, so calls made before the object first
    // woke still reach it.
    bool Bind();
    void ApplyColor();
    void ApplyAlpha(float share);

    // What the running colour and scale animations interpolate; kept here so that starting
    // one captures nothing but `this`.
    glm::vec4 aniFromColor{1.0f};
    glm::vec4 aniToColor{1.0f};
    glm::vec4 aniCompleteColor{1.0f};
    glm::vec3 aniCompleteScale{1.0f};
    bool warnedNoLabel = false;
};

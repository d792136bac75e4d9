/*
 * Drives the text label on its own object, taking it on first use through Bind(). Fades and colour
 * animations change a working colour that ApplyColor() copies to the label, and they share one
 * tween id, so starting either ends the other. Scale animations have their own id and work on the
 * transform, so they run beside a fade and need no label.
 */
#include "ui/ZuUIText.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuGameManager.h"
#include "platform/localization/Localization.h"

void ZuUIText::Awake() {
    Bind();
}

// A failed search is repeated on the next call, so a label added later is still found, but the
// warning is logged once.
bool ZuUIText::Bind() {
    if (text)
        return true;
    text = gameObject().GetComponent<engine::TextLabel>();
    if (!text) {
        if (!warnedNoLabel) {
            warnedNoLabel = true;
            engine().log().Warning("{} on \"{}\" has no text label", TypeName(),
                                   gameObject().Path());
        }
        return false;
    }
    // The alpha found at this moment becomes the full alpha of later fades: a label at 0.5 fades
    // between 0 and 0.5.
    color = text->color;
    maxAlpha = text->color.a;
    return true;
}

char ZuUIText::GroupSeparator() {
    const platform::Localization* table =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().localization : nullptr;
    return table ? table->GroupSeparator() : ',';
}

// Writes no terminator and stops at `capacity`, so the caller has to use the returned length.
// 1234567 with ',' becomes "1,234,567".
size_t ZuUIText::FormatNumber(int64_t value, char* out, size_t capacity, char separator) {
    char digits[24];
    // format_to_n reports the untruncated size, hence the clamp below. A 64-bit number needs at
    // most 20 characters and fits.
    const auto res = fmt::format_to_n(digits, sizeof(digits), "{}", value);
    const size_t n = res.size < sizeof(digits) ? res.size : sizeof(digits);
    // Negative values take this branch too: -12345 is written without separators, and the grouping
    // below never counts a minus sign as a digit.
    if (value < 1000) {
        const size_t m = n < capacity ? n : capacity;
        for (size_t i = 0; i < m; ++i)
            out[i] = digits[i];
        return m;
    }
    size_t w = 0;
    for (size_t i = 0; i < n && w < capacity; ++i) {
        // A separator goes before a digit when the digits left, itself included, are a multiple of
        // three: in 12345 that is i = 2, giving "12,345". The i > 0 test keeps 123456 from
        // starting with one.
        if (i > 0 && (n - i) % 3 == 0) {
            out[w++] = separator;
            // The separator may have taken the last place, leaving none for the digit.
            if (w == capacity)
                break;
        }
        out[w++] = digits[i];
    }
    return w;
}

void ZuUIText::SetValue(std::string_view value) {
    if (Bind())
        text->SetText(value);
}

void ZuUIText::SetValue(int64_t value) {
    char buf[32];
    const size_t n = FormatNumber(value, buf, sizeof(buf));
    SetValue(std::string_view(buf, n));
}

void ZuUIText::SetColor(const glm::vec4& newColor) {
    // A running animation would overwrite the new colour at its next step.
    CancelAniColor();
    color = newColor;
    ApplyColor();
}

void ZuUIText::CancelAniColor() {
    engine().tweens().Cancel(uniqueIdColor);
    uniqueIdColor = {};
}

void ZuUIText::CancelAniScale() {
    engine().tweens().Cancel(uniqueIdScale);
    uniqueIdScale = {};
}

void ZuUIText::CancelAniAll() {
    CancelAniColor();
    CancelAniScale();
}

void ZuUIText::ApplyColor() {
    if (Bind())
        text->color = color;
}

// The share is of the label's own alpha: 0.5 with a maxAlpha of 0.8 gives 0.4.
void ZuUIText::ApplyAlpha(float share) {
    color.a = maxAlpha * share;
    ApplyColor();
}

void ZuUIText::Show(bool isAni) {
    CancelAniColor();
    if (!Bind())
        return;
    if (!isAni) {
        ApplyAlpha(1.0f);
        return;
    }
    // Applied at once, so the label is not seen at its old alpha before the tween's first step.
    ApplyAlpha(0.0f);
    uniqueIdColor =
        engine()
            .tweens()
            .Value(&gameObject(), 0.0f, 1.0f, FadeDuration, [this](float v) { ApplyAlpha(v); })
            .SetEase(engine::Ease::Linear)
            .id();
}

// The fade takes red, green and blue from the label and not from the working colour, because
// AniColor() writes its first and its final colour to the label alone.
void ZuUIText::Hide(bool isAni) {
    CancelAniColor();
    if (!Bind())
        return;
    if (!isAni) {
        ApplyAlpha(0.0f);
        return;
    }
    // A fade-out always starts from full alpha, also from a partly faded label.
    color = glm::vec4(text->color.r, text->color.g, text->color.b, maxAlpha);
    uniqueIdColor =
        engine()
            .tweens()
            .Value(&gameObject(), 1.0f, 0.0f, FadeDuration, [this](float v) { ApplyAlpha(v); })
            .SetEase(engine::Ease::Linear)
            .id();
}

void ZuUIText::AniColor(const glm::vec4& fromColor, const glm::vec4& toColor,
                        const glm::vec4& completeColor, float duration, engine::Ease tweenType) {
    if (!Bind())
        return;
    text->color = fromColor;
    CancelAniColor();
    aniFromColor = fromColor;
    aniToColor = toColor;
    aniCompleteColor = completeColor;
    uniqueIdColor = engine()
                        .tweens()
                        .Value(&gameObject(), 0.0f, 1.0f, duration,
                               [this](float v) {
                                   // All four channels are blended, so the alpha comes from the
                                   // given colours and not from maxAlpha. At v = 0.25 the colour
                                   // is a quarter of the way.
                                   color = aniFromColor + (aniToColor - aniFromColor) * v;
                                   ApplyColor();
                               })
                        .SetEase(tweenType)
                        .SetOnComplete([this] {
                            // Set on the label only; workingColor() keeps the last blended value.
                            if (text)
                                text->color = aniCompleteColor;
                        })
                        .id();
}

void ZuUIText::AniScale(const glm::vec3& vec3FromScale, const glm::vec3& vec3ToScale,
                        const glm::vec3& vec3CompleteScale, float duration,
                        engine::Ease tweenType) {
    transform().SetLocalScale(vec3FromScale);
    CancelAniScale();
    aniCompleteScale = vec3CompleteScale;
    uniqueIdScale = engine()
                        .tweens()
                        .Scale(transform(), vec3ToScale, duration)
                        .SetFrom(vec3FromScale)
                        .SetEase(tweenType)
                        .SetOnComplete([this] { transform().SetLocalScale(aniCompleteScale); })
                        .id();
}

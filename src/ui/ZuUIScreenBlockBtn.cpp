/*
 * Switches a full-screen image on and off as the input block and sets its tint. Bind finds or adds
 * the image on first need, so a colour can be set even before Create. Show and Hide cancel this
 * object's tweens, so a running colour change cannot overwrite what they set.
 */
#include "ui/ZuUIScreenBlockBtn.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

void ZuUIScreenBlockBtn::Bind() {
    if (!image)
        image = gameObject().GetComponent<engine::Image>();
    if (!image)
        image = &gameObject().AddComponent<engine::Image>();
}

void ZuUIScreenBlockBtn::SetColor(const glm::vec4& c) {
    Bind();
    image->color = c;
}

glm::vec4 ZuUIScreenBlockBtn::color() const {
    return image ? image->color : glm::vec4(0.0f);
}

void ZuUIScreenBlockBtn::Create() {
    Bind();
    Hide();
}

void ZuUIScreenBlockBtn::Show(const glm::vec4& c) {
    engine().tweens().CancelAll(&gameObject());
    gameObject().SetActive(true);
    SetColor(c);
}

void ZuUIScreenBlockBtn::Show(const glm::vec4& c, float duration) {
    Show(c);
    engine().routines().Invoke(this, "Hide", duration, [this] { Hide(); });
}

void ZuUIScreenBlockBtn::ShowSceneChangeWithAni(const glm::vec4& startColor,
                                                const glm::vec4& endColor, float duration,
                                                float delay, std::function<void()> complete) {
    gameObject().SetActive(true);
    engine().tweens().CancelAll(&gameObject());
    // Kept in members because the tween reads them on later frames, when the referenced arguments
    // may be gone.
    aniStart_ = startColor;
    aniEnd_ = endColor;
    // At t = 0.5, alpha going from 1 to 0 stands at 0.5. The block stays active at the end unless
    // `complete` hides it.
    engine()
        .tweens()
        .Value(&gameObject(), 0.0f, 1.0f, duration,
               [this](float t) { SetColor(aniStart_ + (aniEnd_ - aniStart_) * t); })
        .SetDelay(delay)
        .SetOnComplete(std::move(complete));
}

void ZuUIScreenBlockBtn::Hide() {
    engine().tweens().CancelAll(&gameObject());
    gameObject().SetActive(false);
}

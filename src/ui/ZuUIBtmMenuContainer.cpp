#include "ui/ZuUIBtmMenuContainer.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

void ZuUIBtmMenuContainer::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
}

void ZuUIBtmMenuContainer::Show() {
    if (isShown_)
        return;
    isShown_ = true;
    gameObject().SetActive(true);
    engine().tweens().CancelAll(&gameObject());
    canvasGroup->alpha = 0.0f;
    engine()
        .tweens()
        .Value(&gameObject(), 0.0f, 1.0f, 0.3f, [this](float v) { canvasGroup->alpha = v; })
        .SetUseRealTime(true);
}

void ZuUIBtmMenuContainer::Hide() {
    if (!isShown_)
        return;
    isShown_ = false;
    engine().tweens().CancelAll(&gameObject());
    engine()
        .tweens()
        .Value(&gameObject(), 1.0f, 0.0f, 0.3f, [this](float v) { canvasGroup->alpha = v; })
        .SetUseRealTime(true)
        .SetOnComplete([this] { gameObject().SetActive(false); });
}

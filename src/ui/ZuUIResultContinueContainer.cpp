/*
 * Runs the continue offer as one unit: Create gathers the parts and sets them up, Show starts them
 * in sequence while the whole container fades and springs in, and Hide stops them. Create has to
 * run first, since Show and Hide use the canvas group unchecked. Each part is optional.
 */
#include "ui/ZuUIResultContinueContainer.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/ZuUIResultContinueCoinBtn.h"
#include "ui/ZuUIResultContinueTitleBar.h"
#include "ui/ZuUIResultContinueVideoADBtn.h"
#include "ui/ZuUIResultToHomeBtn.h"

namespace {
// Null when the child is missing and also when it lacks the component, so callers need one check
// only.
template <typename T>
T* Part(engine::GameObject& root, const char* name) {
    engine::GameObject* o = root.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void ZuUIResultContinueContainer::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup->alpha = 0.0f;
    titleBar = Part<ZuUIResultContinueTitleBar>(gameObject(), "Title Bar");
    coinBtn = Part<ZuUIResultContinueCoinBtn>(gameObject(), "Coin Btn");
    rewardVideoBtn = Part<ZuUIResultContinueVideoADBtn>(gameObject(), "Reward Video Btn");
    closeBtn = Part<ZuUIResultToHomeBtn>(gameObject(), "Close Btn");
    if (titleBar)
        titleBar->Create();
    if (coinBtn)
        coinBtn->Create();
    if (rewardVideoBtn)
        rewardVideoBtn->Create();
    if (closeBtn)
        closeBtn->Create();
}

void ZuUIResultContinueContainer::Show() {
    if (titleBar)
        titleBar->Show();
    // The buttons get delays of 0.3, 0.6 and 0.9 s, counted from this call.
    if (coinBtn)
        coinBtn->Show(ChildShowDuration);
    if (rewardVideoBtn)
        rewardVideoBtn->Show(ChildShowDuration * 2.0f);
    if (closeBtn)
        closeBtn->Show(ChildShowDuration * 3.0f);
    engine::TweenManager& tw = engine().tweens();
    canvasGroup->alpha = 0.0f;
    tw.Fade(*canvasGroup, 1.0f, ShowDuration).SetFrom(0.0f);
    // Starts stretched, mostly in height, and settles at normal size.
    transform().SetLocalScale({1.1f, 2.0f, 1.0f});
    tw.Scale(transform(), glm::vec3(1.0f), ShowDuration).SetEase(engine::Ease::OutBack);
}

void ZuUIResultContinueContainer::Hide() {
    // Cancelled before alpha is cleared below, as a running fade would raise it again. The title
    // bar needs no Hide because its Show starts no tween.
    engine().tweens().CancelAll(&gameObject());
    if (coinBtn)
        coinBtn->Hide();
    if (rewardVideoBtn)
        rewardVideoBtn->Hide();
    if (closeBtn)
        closeBtn->Hide();
    canvasGroup->alpha = 0.0f;
}

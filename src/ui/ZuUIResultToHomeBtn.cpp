/*
 * Fades in the home button and, on a tap that AcceptsChoice allows, starts leaving for the home
 * state. Create must run before Show, which uses canvasGroup unchecked.
 */
#include "ui/ZuUIResultToHomeBtn.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ZuGameManager.h"
#include "ui/ZuUIResultPanel.h"
#include "ui/ZuUISound.h"

void ZuUIResultToHomeBtn::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup->alpha = 0.0f;
}

void ZuUIResultToHomeBtn::Show(float delay) {
    // Set at once so that the button is invisible during the delay as well.
    canvasGroup->alpha = 0.0f;
    engine::TweenManager& tw = engine().tweens();
    tw.Fade(*canvasGroup, 1.0f, ShowDuration).SetFrom(0.0f).SetDelay(delay);
}

void ZuUIResultToHomeBtn::Hide() {
    engine().tweens().CancelAll(&gameObject());
}

void ZuUIResultToHomeBtn::OnClick() {
    ZuGameManager* gm = ZuGameManager::Instance;
    if (!gm || !ZuUIResultPanel::AcceptsChoice()) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    ZuUISound::ClickNormal(engine());
    // Named before the end state starts, so the target is in place when leaving begins.
    gm->SetNextGameState(ZuGameState::HomeBegin);
    gm->StartResultEndState();
}

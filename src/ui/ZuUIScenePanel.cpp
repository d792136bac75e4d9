/*
 * Fades a full-screen panel in and out and keeps its active flag, the stack of shown panels and
 * the screen block in step with the fade. Create must run before Show and Hide, which use
 * canvasGroup unchecked, and it leaves the object inactive. Subclasses hook into the end of each
 * fade through OnFinishShow and OnFinishHide.
 */
#include "ui/ZuUIScenePanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ZuGameManager.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUITrace.h"

void ZuUIScenePanel::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    gameObject().SetActive(false);
}

void ZuUIScenePanel::SetAlpha(float a) {
    if (canvasGroup)
        canvasGroup->alpha = a;
}

void ZuUIScenePanel::Show() {
    gameObject().SetActive(true);
    isShown_ = true;
    // The block goes up before the fade and comes down when it completes, just before
    // OnFinishShow.
    if (ZuUIScreenBlockBtn::Instance)
        ZuUIScreenBlockBtn::Instance->ShowTransparent();
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->AddShownScenePanel(this);
    ZuUITrace::Panel(engine(), gameObject(), true);
    SetAlpha(0.0f);
    engine::TweenManager& tw = engine().tweens();
    tw.Fade(*canvasGroup, 1.0f, ZuGameManager::UIFadeDuration)
        .SetFrom(0.0f)
        .SetUseRealTime(ignoreTimeScale)
        .SetOnComplete([this] {
            if (ZuUIScreenBlockBtn::Instance)
                ZuUIScreenBlockBtn::Instance->Hide();
            OnFinishShow();
        });
}

void ZuUIScenePanel::Hide(bool removeShownScenePanelStack) {
    isShown_ = false;
    if (removeShownScenePanelStack && ZuUIContainer::Instance)
        ZuUIContainer::Instance->RemoveShownScenePanel(this);
    ZuUITrace::Panel(engine(), gameObject(), false);
    engine::TweenManager& tw = engine().tweens();
    // Removes this object's earlier tweens so that two fades do not write the same alpha.
    tw.CancelAll(&gameObject());
    tw.Fade(*canvasGroup, 0.0f, ZuGameManager::UIFadeDuration)
        .SetFrom(1.0f)
        .SetUseRealTime(ignoreTimeScale)
        .SetOnComplete([this] {
            // The hook runs while the object is still active; deactivating comes last.
            OnFinishHide();
            gameObject().SetActive(false);
        });
}

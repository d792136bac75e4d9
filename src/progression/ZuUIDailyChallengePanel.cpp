/*
 * Passes the scene panel's create, show and hide on to the countdown, and creates the challenge
 * items through their container's single instance. That container registers itself in its Awake,
 * which has to come before Create here, or the items stay unbound.
 */
#include "progression/ZuUIDailyChallengePanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "progression/ZuUIDailyChallengeContentContainer.h"
#include "progression/ZuUIDailyChallengeNextContainer.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUINaviContainer.h"

void ZuUIDailyChallengePanel::Create() {
    ZuUIScenePanel::Create();
    if (engine::GameObject* bg = gameObject().Find("Bg"))
        bgImg = bg->GetComponent<engine::Image>();
    if (ZuUIDailyChallengeContentContainer::Instance)
        ZuUIDailyChallengeContentContainer::Instance->Create();
    if (engine::GameObject* n = gameObject().Find("Next Challenge"))
        nextContainer = n->GetComponent<ZuUIDailyChallengeNextContainer>();
    if (nextContainer)
        nextContainer->Create();
}

void ZuUIDailyChallengePanel::Update() {
    // Taken on each update, so the background keeps up with the shared panel colour.
    if (bgImg && ZuUIContainer::Instance)
        bgImg->color = ZuUIContainer::Instance->GetPanelBgColor();
}

void ZuUIDailyChallengePanel::Show() {
    ZuUIScenePanel::Show();
    if (nextContainer)
        nextContainer->Show();
    if (ZuUINaviContainer::Instance)
        ZuUINaviContainer::Instance->ShowBackBtn();
}

void ZuUIDailyChallengePanel::Hide(bool removeShownScenePanelStack) {
    ZuUIScenePanel::Hide(removeShownScenePanelStack);
    // Ends the routine that Show started; without this the label would go on being rewritten while
    // the screen is hidden.
    if (nextContainer)
        nextContainer->Hide();
}

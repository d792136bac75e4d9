/*
 * Fades the bottom menu in and out and passes each change on to its buttons. Create must run
 * before Show or Hide, because both use canvasGroup without a test. isShown_ flips at the call
 * itself, while the object stays active until the fade-out has ended.
 */
#include "ui/ZuUIBtmMenuContainer.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "progression/ZuUIBtmMenuDailyChallengeBtn.h"
#include "progression/ZuUIBtmMenuDailyRewardBtn.h"

void ZuUIBtmMenuContainer::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    // Found by object name; if the layout has no such object, the pointer keeps its value and the
    // later uses skip a null.
    if (engine::GameObject* b = gameObject().Find("Daily Reward Btn"))
        dailyRewardBtn = b->GetComponent<ZuUIBtmMenuDailyRewardBtn>();
    if (dailyRewardBtn)
        dailyRewardBtn->Create();
}

void ZuUIBtmMenuContainer::Show() {
    if (isShown_)
        return;
    isShown_ = true;
    gameObject().SetActive(true);
    canvasGroup->alpha = 0.0f;
    engine().tweens().Fade(*canvasGroup, 1.0f, 0.3f).SetFrom(0.0f).SetUseRealTime(true);
    if (dailyRewardBtn)
        dailyRewardBtn->Show();
    if (dailyChallengeBtn)
        dailyChallengeBtn->Show();
}

void ZuUIBtmMenuContainer::Hide() {
    if (!isShown_)
        return;
    isShown_ = false;
    engine().tweens().CancelAll(&gameObject());
    // Deactivation waits for the end of the fade, or the menu would vanish at once.
    engine()
        .tweens()
        .Fade(*canvasGroup, 0.0f, 0.3f)
        .SetFrom(1.0f)
        .SetUseRealTime(true)
        .SetOnComplete([this] { gameObject().SetActive(false); });
    if (dailyRewardBtn)
        dailyRewardBtn->Hide();
    if (dailyChallengeBtn)
        dailyChallengeBtn->Hide();
}

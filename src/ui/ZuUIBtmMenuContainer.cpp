#include "ui/ZuUIBtmMenuContainer.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

#if __has_include("progression/ZuUIBtmMenuDailyRewardBtn.h")
#include "progression/ZuUIBtmMenuDailyRewardBtn.h"
#define QB_UI_HAS_DAILY_REWARD_BTN 1
#endif
#if __has_include("progression/ZuUIBtmMenuDailyChallengeBtn.h")
#include "progression/ZuUIBtmMenuDailyChallengeBtn.h"
#define QB_UI_HAS_DAILY_CHALLENGE_BTN 1
#endif

namespace {
// The menu's buttons follow its own show and hide.
void ShowButtons(ZuUIBtmMenuContainer& menu, bool show) {
#ifdef QB_UI_HAS_DAILY_REWARD_BTN
    if (menu.dailyRewardBtn && show)
        menu.dailyRewardBtn->Show();
    else if (menu.dailyRewardBtn)
        menu.dailyRewardBtn->Hide();
#endif
#ifdef QB_UI_HAS_DAILY_CHALLENGE_BTN
    if (menu.dailyChallengeBtn && show)
        menu.dailyChallengeBtn->Show();
    else if (menu.dailyChallengeBtn)
        menu.dailyChallengeBtn->Hide();
#endif
    (void)menu;
    (void)show;
}
}  // namespace

void ZuUIBtmMenuContainer::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
#ifdef QB_UI_HAS_DAILY_REWARD_BTN
    if (engine::GameObject* b = gameObject().Find("Daily Reward Btn"))
        dailyRewardBtn = b->GetComponent<ZuUIBtmMenuDailyRewardBtn>();
    if (dailyRewardBtn)
        dailyRewardBtn->Create();
#endif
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
    ShowButtons(*this, true);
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
    ShowButtons(*this, false);
}

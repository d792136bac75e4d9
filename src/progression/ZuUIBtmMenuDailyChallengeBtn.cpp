/*
 * Show decides from the reward count whether the icon pulses, so a count changed later has no
 * effect until the next Show. Create must run first, as it finds the icon and glow that Show and
 * Hide use.
 */
#include "progression/ZuUIBtmMenuDailyChallengeBtn.h"

#include "engine/core/Engine.h"
#include "progression/ZuUIDailyChallengePanel.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUISound.h"

void ZuUIBtmMenuDailyChallengeBtn::Create() {
    notiIconObj = gameObject().Find("Noti Icon");
    notiFocusEffectBg.Find(gameObject(), "Noti Focus Effect Bg");
    notiFocusEffectBg.Hide();
}

void ZuUIBtmMenuDailyChallengeBtn::Show() {
    if (notiIconObj)
        notiIconObj->SetActive(false);
    if (rewardNotiCount <= 0 || !notiIconObj)
        return;
    notiIconObj->SetActive(true);
    notiIconObj->transform().SetLocalScale(glm::vec3(0.7f));
    // Swings between 0.7 and 1.0, one second each way, with no end of its own; Hide has to cancel
    // it.
    engine()
        .tweens()
        .Scale(notiIconObj->transform(), glm::vec3(1.0f), 1.0f)
        .SetLoops(-1, engine::LoopType::PingPong)
        .SetEase(engine::Ease::InOutBack);
    notiFocusEffectBg.Show();
}

void ZuUIBtmMenuDailyChallengeBtn::Hide() {
    engine().tweens().CancelAll(&gameObject());
    if (notiIconObj)
        engine().tweens().CancelAll(notiIconObj);
    notiFocusEffectBg.Hide();
}

void ZuUIBtmMenuDailyChallengeBtn::OnClick() {
    ZuUISound::ClickNormal(engine());
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->HideLastShownScenePanel(false);
    if (ZuUIDailyChallengePanel::Instance)
        ZuUIDailyChallengePanel::Instance->Show();
}

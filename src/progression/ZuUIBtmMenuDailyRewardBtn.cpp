/*
 * Each Show starts a routine that sleeps until the shortest reward wait is over, then turns the
 * icon on and starts an endless pulse. Hide stops both the routine and the tweens, so a menu
 * hidden during the wait does not start pulsing later. Create must run first to find the icon and
 * the glow.
 */
#include "progression/ZuUIBtmMenuDailyRewardBtn.h"

#include "engine/core/Engine.h"
#include "progression/ZuUIDailyRewardContentContainer.h"
#include "progression/ZuUIDailyRewardPanel.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUISound.h"

namespace {
constexpr const char* kRewardNotiCheckRoutine = "EnuRewardNotiCheck";
constexpr float kPulseFromScale = 0.7f;
constexpr float kPulseDuration = 1.0f;
}  // namespace

void ZuUIBtmMenuDailyRewardBtn::Create() {
    notiIconObj = gameObject().Find("Noti Icon");
    notiFocusEffectBg.Find(gameObject(), "Noti Focus Effect Bg");
}

void ZuUIBtmMenuDailyRewardBtn::Show() {
    if (notiIconObj)
        notiIconObj->SetActive(false);
    notiFocusEffectBg.Hide();
    engine().routines().Start(this, kRewardNotiCheckRoutine, EnuRewardNotiCheck());
}

void ZuUIBtmMenuDailyRewardBtn::Hide() {
    engine().routines().Stop(this, kRewardNotiCheckRoutine);
    engine().tweens().CancelAll(&gameObject());
    if (notiIconObj)
        engine().tweens().CancelAll(notiIconObj);
    notiFocusEffectBg.Hide();
}

// Reads the icon's active flag, which Show clears and the routine sets, not the tween itself. Hide
// leaves the flag as it was.
bool ZuUIBtmMenuDailyRewardBtn::isPulsing() const {
    return notiIconObj && notiIconObj->activeSelf();
}

engine::Routine ZuUIBtmMenuDailyRewardBtn::EnuRewardNotiCheck() {
    co_await engine::WaitForFrames(1);
    const float t =
        ZuUIDailyRewardContentContainer::Instance
            ? ZuUIDailyRewardContentContainer::Instance->GetSmallestDailyRewardItemRemaingTime()
            : ZuUIDailyRewardContentContainer::NoRemainingTime;
    // The wait is measured once per Show. A value of 90 sleeps for 90 seconds, while 0.8 or a
    // negative value goes straight on to the pulse.
    if (t > 1.0f)
        co_await engine::WaitForSeconds(static_cast<double>(t));
    if (!notiIconObj)
        co_return;
    notiIconObj->SetActive(true);
    notiIconObj->transform().SetLocalScale(glm::vec3(kPulseFromScale));
    engine()
        .tweens()
        .Scale(notiIconObj->transform(), glm::vec3(1.0f), kPulseDuration)
        .SetLoops(-1, engine::LoopType::PingPong)
        .SetEase(engine::Ease::InOutBack);
    notiFocusEffectBg.Show();
}

void ZuUIBtmMenuDailyRewardBtn::OnClick() {
    // The menu can stay in reach over the screen it opened; a second tap opens nothing.
    if (ZuUIDailyRewardPanel::Instance && ZuUIDailyRewardPanel::Instance->isShown()) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    ZuUISound::ClickNormal(engine());
    // The current screen is hidden before the reward panel opens, so that the call does not act on
    // the new panel.
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->HideLastShownScenePanel(false);
    if (ZuUIDailyRewardPanel::Instance)
        ZuUIDailyRewardPanel::Instance->Show();
}

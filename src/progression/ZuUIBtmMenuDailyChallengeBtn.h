// ZuUIBtmMenuDailyChallengeBtn: the bottom menu's daily challenge button; it pulses while
// challenge rewards wait to be taken (a count kept in memory only) and opens the daily
// challenge screen. Not looked up by the bottom menu while the challenges are switched off.
#pragma once

#include "progression/ZuUIFocusEffectRef.h"
#include "ui/ZuUIButton.h"

namespace engine {
class GameObject;
}

class ZuUIBtmMenuDailyChallengeBtn : public ZuUIButton {
  public:
    engine::GameObject* notiIconObj = nullptr;
    ZuUIFocusEffectRef notiFocusEffectBg;
    int rewardNotiCount = 0;

    void Create();
    void Show();
    void Hide();
    void AddRewardNotiCount() { ++rewardNotiCount; }
    void SubtractRewardNotiCount() { --rewardNotiCount; }
    void OnClick() override;
};

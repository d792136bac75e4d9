// ZuUIBtmMenuDailyRewardBtn: the bottom menu's daily reward button. Each time the menu shows,
// it waits for the first reward to become ready (at least one frame) and then pulses its
// notice icon until the menu hides; it opens the daily reward screen over the current one.
#pragma once

#include "engine/routine/Routine.h"
#include "progression/ZuUIFocusEffectRef.h"
#include "ui/ZuUIButton.h"

namespace engine {
class GameObject;
}

class ZuUIBtmMenuDailyRewardBtn : public ZuUIButton {
  public:
    engine::GameObject* notiIconObj = nullptr;
    ZuUIFocusEffectRef notiFocusEffectBg;

    void Create();
    void Show();
    void Hide();
    void OnClick() override;
    bool isPulsing() const;

  private:
    engine::Routine EnuRewardNotiCheck();
};

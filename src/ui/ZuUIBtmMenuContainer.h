// ZuUIBtmMenuContainer: the bottom menu of the home screen. Show and Hide fade it on real time
// and are idempotent: a second call while already shown (or hidden) runs no second fade.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class CanvasGroup;
}
class ZuUIBtmMenuDailyRewardBtn;
class ZuUIBtmMenuDailyChallengeBtn;

class ZuUIBtmMenuContainer : public engine::Component,
                             public engine::SingleInstance<ZuUIBtmMenuContainer> {
  public:
    engine::CanvasGroup* canvasGroup = nullptr;
    // "Daily Reward Btn".
    ZuUIBtmMenuDailyRewardBtn* dailyRewardBtn = nullptr;
    // The daily challenges are not switched on: nothing fills this slot.
    ZuUIBtmMenuDailyChallengeBtn* dailyChallengeBtn = nullptr;

    bool isShown() const { return isShown_; }

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create();
    void Show();
    void Hide();
    void StartHomeBeginState() { Show(); }
    void StartHomeEndState() { Hide(); }

  private:
    bool isShown_ = false;
};

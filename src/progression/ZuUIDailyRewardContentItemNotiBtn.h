// ZuUIDailyRewardContentItemNotiBtn: the reminder switch of one daily reward. It is there only
// once the player has allowed notifications; switching it on schedules the reward's
// notification (if the reward still waits), switching it off cancels it.
#pragma once

#include "ui/ZuUIButton.h"

namespace engine {
class GameObject;
}

class ZuUIDailyRewardContentItem;

class ZuUIDailyRewardContentItemNotiBtn : public ZuUIButton {
  public:
    ZuUIDailyRewardContentItem* parentContentItem = nullptr;
    engine::GameObject* turnOnObj = nullptr;
    engine::GameObject* turnOffObj = nullptr;
    bool isTurnOn = true;
    float dailyRewardDelay = 0.0f;

    void Create(ZuUIDailyRewardContentItem* item);
    void Show();
    void Hide() {}
    void OnClick() override;

  private:
    int index() const;
};

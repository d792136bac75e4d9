// ZuUIDailyRewardContentBtn: the button of one daily reward. While the reward waits it offers a
// video that takes time off (covered whenever no video is ready, checked every 0.5 s); once the
// wait is over it pays the reward's coins and starts the wait again.
#pragma once

#include "engine/routine/Routine.h"
#include "ui/ZuUIButton.h"

namespace engine {
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

class ZuUIDailyRewardContentItem;

class ZuUIDailyRewardContentBtn : public ZuUIButton {
  public:
    static constexpr double CheckHasVideoStep = 0.5;

    ZuUIDailyRewardContentItem* parentContentItem = nullptr;
    engine::Image* img = nullptr;
    engine::Image* iconADImg = nullptr;
    engine::Image* iconCoinImg = nullptr;
    engine::TextLabel* text = nullptr;
    engine::GameObject* fgGameObj = nullptr;
    bool isDelayFinished = false;
    int dailyRewardCoin = 0;
    float dailyRewardDelay = 0.0f;

    void Create(ZuUIDailyRewardContentItem* item);
    void ShowRewardDelayOngoing();
    void ShowRewardDelayFinished();
    void OnClick() override;

  private:
    engine::Routine EnuCheckHasVideo();
    int index() const;
};

// ZuUIShopCoinRewardVideoBtn: the shop's video for a random 5 to 50 coins. Its cover ("Fg")
// is up while no video is loaded and from a tap until 3 s later and a next video is loaded,
// so the shop can be used again and again but never twice for one video. A video the network
// refuses to open takes the cover and the waiting block off at once, with the warning click.
// The availability check runs on game time from Show to Hide.
#pragma once

#include "engine/routine/Routine.h"
#include "ui/ZuUIButton.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

class ZuUIShopCoinRewardVideoBtn : public ZuUIButton {
  public:
    static constexpr double CheckInterval = 1.0;
    static constexpr double RecheckDelayAfterTap = 3.0;

    engine::GameObject* fgGameObj = nullptr;
    engine::TextLabel* coinCountText = nullptr;

    void Create();
    void Show();
    void Hide();
    void OnClick() override;

  private:
    engine::Routine EnuCheckHasVideo(double delay);
};

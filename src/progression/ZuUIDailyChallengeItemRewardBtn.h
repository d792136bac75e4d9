// ZuUIDailyChallengeItemRewardBtn: the reward button of one daily challenge. It pays 100 coins
// once, when its challenge has reached its goal; locked (covered by "Fg") otherwise.
#pragma once

#include "ui/ZuUIButton.h"

namespace engine {
class GameObject;
}

class ZuUIDailyChallengeContentItem;

class ZuUIDailyChallengeItemRewardBtn : public ZuUIButton {
  public:
    ZuUIDailyChallengeContentItem* parentChallengeItem = nullptr;
    engine::GameObject* fgObj = nullptr;

    void Create(ZuUIDailyChallengeContentItem* parent);
    void Lock();
    void Unlock();
    void OnClick() override;
};

// ZuUICharacterBuyConfirmYesBtn: pays for the skin being confirmed, puts it on, and opens the
// unlock screen. A skin is paid for at most once, however often the button is tapped.
#pragma once

#include "ui/ZuUIButton.h"

namespace engine {
class TextLabel;
}

class ZuUICharacterBuyConfirmYesBtn : public ZuUIButton {
  public:
    engine::TextLabel* priceText = nullptr;
    int characterPrice = 0;

    void Create();
    void SetPrice(int price);
    void OnClick() override;
};

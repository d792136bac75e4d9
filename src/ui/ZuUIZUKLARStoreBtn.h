// ZuUIZUKLARStoreBtn: a link button that opens the maker's developer page in the store; the tap is
// reported to analytics first. It works the same wherever a layout places it.
#pragma once

#include "ui/ZuUIButton.h"

class ZuUIZUKLARStoreBtn : public ZuUIButton {
  public:
    void OnClick() override;
};

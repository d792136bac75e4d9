// ZuUICharacterUnlockShareSheetBtn: shares the unlock through the system's share sheet. It has
// no cover: without a share facility a tap is refused with the warning click.
#pragma once

#include "progression/ZuUICharacterUnlockShareBtn.h"

class ZuUICharacterUnlockShareSheetBtn : public ZuUICharacterUnlockShareBtn {
  protected:
    platform::ShareTarget target() const override { return platform::ShareTarget::Native; }
    const char* analyticsShareType() const override { return "Native"; }
};

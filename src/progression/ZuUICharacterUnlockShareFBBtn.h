// ZuUICharacterUnlockShareFBBtn: shares the unlock as a Facebook post. Its cover ("Fg") is set
// once, when the button starts, and shows while Facebook sharing is unavailable.
#pragma once

#include "progression/ZuUICharacterUnlockShareBtn.h"

namespace engine {
class GameObject;
}

class ZuUICharacterUnlockShareFBBtn : public ZuUICharacterUnlockShareBtn {
  public:
    engine::GameObject* fgGameObj = nullptr;

    void Start() override;

  protected:
    platform::ShareTarget target() const override { return platform::ShareTarget::Facebook; }
    const char* analyticsShareType() const override { return "Facebook"; }
    bool IsAvailable() const override;
};

// ZuUICharacterUnlockShareTWBtn: shares the unlock as a Twitter post. Its cover ("Fg") is set
// once, when the button starts, and shows while Twitter sharing is unavailable.
#pragma once

#include "progression/ZuUICharacterUnlockShareBtn.h"

namespace engine {
class GameObject;
}

class ZuUICharacterUnlockShareTWBtn : public ZuUICharacterUnlockShareBtn {
  public:
    engine::GameObject* fgGameObj = nullptr;

    void Start() override;

  protected:
    platform::ShareTarget target() const override { return platform::ShareTarget::Twitter; }
    const char* analyticsShareType() const override { return "Twitter"; }
    bool IsAvailable() const override;
};

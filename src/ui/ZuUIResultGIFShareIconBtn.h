// ZuUIResultGIFShareIconBtn: a small button that shares the run's GIF to one target (the system
// share sheet or one social network), set per button as "shareType" in the layout. A tap
// while there is no GIF to share is refused with the warning click.
#pragma once

#include <string>

#include "platform/services/ShareSheet.h"
#include "ui/ZuUIButton.h"

namespace engine {
class Engine;
}

class ZuUIResultGIFShareIconBtn : public ZuUIButton {
  public:
    platform::ShareTarget shareType = platform::ShareTarget::Native;

    // Template parameter: "shareType": "Native" | "Facebook" | "Twitter" | "Whatsapp" (or 0..3).
    void Configure(const nlohmann::json& params) override;
    void Awake() override;
    void OnClick() override;

    // The share both GIF buttons make: analytics, click, the recorder's share, and the screen
    // held half-dark for 5 s while the share sheet comes up.
    static void ShareTo(engine::Engine& engine, platform::ShareTarget target);

  private:
    std::string unknownShareType_;
};

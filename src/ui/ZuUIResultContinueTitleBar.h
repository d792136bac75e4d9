// ZuUIResultContinueTitleBar: "used of allowed" continues of this run; the limit is written
// once, the count each time the offer is shown.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TextLabel;
}

class ZuUIResultContinueTitleBar : public engine::Component {
  public:
    engine::TextLabel* currContinueCountText = nullptr;

    void Create();
    void Show();
};

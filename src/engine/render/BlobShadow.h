// BlobShadow: a soft round shadow projected straight down under its object.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public Component {
  public:
    float opacity = 1.0f;
    float size = 1.0f;  // multiplier of the base size
    float baseSize = 1.2f;
};

}  // namespace engine

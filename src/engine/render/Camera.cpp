#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

namespace engine {

int PostEffect::GraphicsMemoryMB() const {
    return engine().device().graphicsMemoryMB;
}

}  // namespace engine

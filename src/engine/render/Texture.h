// Texture: an image resource by path ("Textures/Character/Pattern/Default"). Pixels are
// loaded by the renderer; headless runs only need its identity and size.
#pragma once

#include <string>

namespace engine {

struct Texture {
    std::string path;
    int width = 0;
    int height = 0;
};

}  // namespace engine

// GifPlaceholderFrame: the picture a recorder keeps when there is no camera image (headless
// runs): a sky-like vertical gradient with the frame's number in large block digits, so a
// saved GIF still shows which frames it holds and in what order.
#pragma once

#include <cstdint>

namespace platform {

class GifPlaceholderFrame {
  public:
    // Fills width x height RGBA pixels, rows from the top.
    static void Draw(uint8_t* rgba, int width, int height, int number);
};

}  // namespace platform

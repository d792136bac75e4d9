#include "platform/gif/GifPlaceholderFrame.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// 3x5 digit shapes, one bit per cell, top row in the high bits.
constexpr uint16_t kDigits[10] = {0x7B6F, 0x2492, 0x73E7, 0x73CF, 0x5BC9,
                                  0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

}  // namespace

void GifPlaceholderFrame::Draw(uint8_t* rgba, int width, int height, int number) {
    // Top and bottom colours of the gradient: a deep blue sky over a warm horizon.
    constexpr float kTop[3] = {40.0f, 90.0f, 170.0f};
    constexpr float kBottom[3] = {250.0f, 190.0f, 150.0f};
    for (int y = 0; y < height; ++y) {
        const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
        uint8_t c[4] = {0, 0, 0, 255};
        for (int k = 0; k < 3; ++k)
            c[k] = static_cast<uint8_t>(kTop[k] + (kBottom[k] - kTop[k]) * t + 0.5f);
        // Whole pixels at a time: a headless run draws one of these for every recorded frame.
        uint32_t pixel = 0;
        std::memcpy(&pixel, c, sizeof pixel);
        uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x)
            std::memcpy(row + static_cast<size_t>(x) * 4, &pixel, sizeof pixel);
    }
    // The number, white, centred, each digit cell a square of `cell` pixels.
    char text[12];
    int len = 0;
    unsigned n = static_cast<unsigned>(std::max(0, number));
    do {
        text[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n && len < 11);
    const int cell = std::max(1, width / 24);
    const int glyphW = 4 * cell;  // 3 cells and a gap
    const int x0 = (width - (len * glyphW - cell)) / 2;
    const int y0 = (height - 5 * cell) / 2;
    for (int i = 0; i < len; ++i) {
        const uint16_t shape = kDigits[text[len - 1 - i] - '0'];
        for (int cy = 0; cy < 5; ++cy) {
            for (int cx = 0; cx < 3; ++cx) {
                if (!((shape >> (14 - (cy * 3 + cx))) & 1))
                    continue;
                for (int py = 0; py < cell; ++py) {
                    const int y = y0 + cy * cell + py;
                    if (y < 0 || y >= height)
                        continue;
                    for (int px = 0; px < cell; ++px) {
                        const int x = x0 + i * glyphW + cx * cell + px;
                        if (x < 0 || x >= width)
                            continue;
                        uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
                        p[0] = p[1] = p[2] = 255;
                    }
                }
            }
        }
    }
}

}  // namespace platform

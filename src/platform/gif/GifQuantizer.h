// GifQuantizer: one palette of up to 256 colours for a whole animation, and the mapping of
// each frame onto it with an ordered dither. The palette comes from a histogram of every
// frame, split by median cut and refined by weighted k-means, so smooth areas such as the
// sky get many close colours. Each pixel is drawn from its two nearest palette colours in
// the proportion that averages back to its own colour, with a fixed 8x8 threshold pattern:
// gradients do not band and still frames do not shimmer from one frame to the next.
// Quality (1..100) sets the number of colours, the refinement passes and the dither's
// strength: lower quality gives fewer colours and smaller files.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

struct GifPalette {
    int size = 0;
    std::array<uint8_t, 256 * 3> rgb{};
};

class GifQuantizer {
  public:
    struct Options {
        int colors = 256;             // 2..256
        int refinePasses = 5;         // k-means passes after the median cut
        float ditherStrength = 1.0f;  // 0: nearest colour only (bands on gradients)
    };
    static Options ForQuality(int quality);

    explicit GifQuantizer(Options options);

    // Builds the palette from `count` RGBA frames of width x height.
    void BuildPalette(const uint8_t* const* frames, int count, int width, int height);
    // The same in steps, for callers that spread the work over several frames: each frame's
    // colours into the histogram, then the palette from it (which frees the histogram).
    void AddToHistogram(const uint8_t* rgba, int width, int height);
    void FinishPalette();
    const GifPalette& palette() const { return palette_; }
    // Writes one palette index per pixel of `rgba` into `indices`.
    void Map(const uint8_t* rgba, int width, int height, uint8_t* indices);

  private:
    struct Point {
        float c[3];
        float weight;
    };
    // The two nearest palette entries of a 6-bit-per-channel cell, found on first use.
    uint32_t NearestTwo(int r, int g, int b);
    void MedianCut(std::vector<Point>& points, std::vector<std::array<float, 3>>& centres) const;
    void Refine(const std::vector<Point>& points, std::vector<std::array<float, 3>>& centres) const;

    Options options_;
    GifPalette palette_;
    std::vector<uint32_t> cells_;  // 2^18 cells: nearest | second << 8, or kUnset
    // The histogram of 6-bit cells, with the exact colour sums so centres are not rounded;
    // held only between the first AddToHistogram and FinishPalette.
    std::vector<uint32_t> weight_;
    std::vector<std::array<uint32_t, 3>> sum_;
};

}  // namespace platform

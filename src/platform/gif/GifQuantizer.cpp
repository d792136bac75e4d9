/*
 * Reduces RGBA frames to one shared palette and then to palette indices. Frames are first counted
 * into a histogram of coarse colour cells; FinishPalette turns the used cells into weighted
 * points, MedianCut groups them, Refine moves the group centres, and the rounded centres become
 * the palette. Map then looks up two candidate entries per pixel through NearestTwo and chooses
 * between them by the pixel's position. The lookups are cached per cell in cells_, which is valid
 * for one palette and is reset when a new one is made.
 */
#include "platform/gif/GifQuantizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Cannot clash with a stored pair, because two byte-sized indices fill only the low 16 bits.
constexpr uint32_t kUnset = 0xFFFFFFFFu;
constexpr int kCellBits = 6;
constexpr int kCellCount = 1 << (3 * kCellBits);

// Thresholds 0..63 in an order where every prefix is spread evenly over the 8x8 tile.
constexpr uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// Drops the two low bits of each channel and packs the rest: (255, 128, 4) becomes 63, 32, 1 and
// so cell 260097. Colours that differ only in those low bits share a cell.
int CellOf(int r, int g, int b) {
    constexpr int shift = 8 - kCellBits;
    return ((r >> shift) << (2 * kCellBits)) | ((g >> shift) << kCellBits) | (b >> shift);
}

float Dist2(const float* a, const float* b) {
    const float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

}  // namespace

// Quality 1 gives 18 colours, one pass and no dither; 50 gives 136 colours, 4 passes and full
// dither; 100 gives 255 colours and 7 passes.
GifQuantizer::Options GifQuantizer::ForQuality(int quality) {
    const int q = std::clamp(quality, 1, 100);
    Options o;
    // At most 255: the file writer keeps the last entry for unchanged pixels.
    o.colors = std::clamp(16 + (239 * q + 50) / 100, 2, 255);
    o.refinePasses = 1 + q / 15;
    // Dither grain costs the most bytes; the lowest qualities go without it.
    o.ditherStrength = std::clamp(static_cast<float>(q - 20) / 30.0f, 0.0f, 1.0f);
    return o;
}

GifQuantizer::GifQuantizer(Options options) : options_(options) {
    // Options can also be filled in by hand, so the limit is applied here: indices must fit in a
    // byte and the palette array holds 256 entries.
    options_.colors = std::clamp(options_.colors, 2, 256);
}

// Frames already given to AddToHistogram count as well, since the histogram is not cleared at the
// start.
void GifQuantizer::BuildPalette(const uint8_t* const* frames, int count, int width, int height) {
    for (int f = 0; f < count; ++f)
        AddToHistogram(frames[f], width, height);
    FinishPalette();
}

void GifQuantizer::AddToHistogram(const uint8_t* rgba, int width, int height) {
    // An empty vector stands for "no histogram yet", so the first frame after a finished palette
    // allocates a fresh one.
    if (weight_.empty()) {
        weight_.assign(kCellCount, 0);
        sum_.assign(kCellCount, {0, 0, 0});
    }
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const uint8_t* p = rgba;
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        const int cell = CellOf(p[0], p[1], p[2]);
        ++weight_[cell];
        sum_[cell][0] += p[0];
        sum_[cell][1] += p[1];
        sum_[cell][2] += p[2];
    }
}

void GifQuantizer::FinishPalette() {
    if (weight_.empty()) {
        weight_.assign(kCellCount, 0);
        sum_.assign(kCellCount, {0, 0, 0});
    }
    const std::vector<uint32_t>& weight = weight_;
    const std::vector<std::array<uint32_t, 3>>& sum = sum_;
    std::vector<Point> points;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (const uint32_t w = weight[cell]) {
            const float fw = static_cast<float>(w);
            // A point is the mean of the exact colours seen in its cell, not the cell's middle,
            // weighted by how many pixels fell there.
            points.push_back(
                {{static_cast<float>(sum[cell][0]) / fw, static_cast<float>(sum[cell][1]) / fw,
                  static_cast<float>(sum[cell][2]) / fw},
                 fw});
        }
    }
    std::vector<std::array<float, 3>> centres;
    if (!points.empty()) {
        MedianCut(points, centres);
        Refine(points, centres);
    }
    // Without any pixels the palette is a single black entry, so index 0 exists.
    if (centres.empty())
        centres.push_back({0.0f, 0.0f, 0.0f});
    palette_ = {};
    palette_.size = static_cast<int>(centres.size());
    for (size_t i = 0; i < centres.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            palette_.rgb[i * 3 + k] =
                static_cast<uint8_t>(std::clamp(std::lround(centres[i][k]), 0L, 255L));
        }
    }
    // Cached pairs are indices into the old palette and would pick wrong colours in the new one.
    cells_.assign(kCellCount, kUnset);
    // The histogram is done with; the next palette starts from an empty one.
    std::vector<uint32_t>().swap(weight_);
    // Swapping with a temporary gives the memory back, which clear() would not.
    std::vector<std::array<uint32_t, 3>>().swap(sum_);
}

// Starts with one box around all points and keeps splitting the box with the largest error until
// there are enough or none can be split. Boxes are ranges of `points`, so sorting one range leaves
// the others valid. `points` must not be empty, because `measure` divides by the total weight.
void GifQuantizer::MedianCut(std::vector<Point>& points,
                             std::vector<std::array<float, 3>>& centres) const {
    struct Box {
        size_t begin, end;
        double error;  // weighted squared distance to the box's mean
        int axis;      // the axis of largest spread
        std::array<float, 3> mean;
    };
    auto measure = [&points](size_t begin, size_t end) {
        Box b{begin, end, 0.0, 0, {0, 0, 0}};
        double w = 0.0, s[3] = {0, 0, 0}, s2[3] = {0, 0, 0};
        for (size_t i = begin; i < end; ++i) {
            const Point& p = points[i];
            w += p.weight;
            for (int k = 0; k < 3; ++k) {
                s[k] += p.weight * p.c[k];
                s2[k] += p.weight * p.c[k] * p.c[k];
            }
        }
        double best = -1.0;
        for (int k = 0; k < 3; ++k) {
            // Weighted squared distance to the mean without a second pass: weights 1 and 3 at 10
            // and 20 give s = 70 and s2 = 1300, so 1300 - 4900 / 4 = 75.
            const double var = s2[k] - s[k] * s[k] / w;
            b.error += var;
            b.mean[k] = static_cast<float>(s[k] / w);
            if (var > best) {
                best = var;
                b.axis = k;
            }
        }
        return b;
    };
    std::vector<Box> boxes{measure(0, points.size())};
    while (static_cast<int>(boxes.size()) < options_.colors) {
        // boxes.size() stands for "none found". A box with a single point or no error gains
        // nothing from a split and is passed over.
        size_t pick = boxes.size();
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin >= 2 && boxes[i].error > 0.0 &&
                (pick == boxes.size() || boxes[i].error > boxes[pick].error))
                pick = i;
        }
        if (pick == boxes.size())
            break;  // every colour has its own entry
        // A copy, because its place is overwritten below and push_back may move the whole vector.
        const Box b = boxes[pick];
        const int axis = b.axis;
        std::sort(points.begin() + static_cast<long>(b.begin),
                  points.begin() + static_cast<long>(b.end),
                  [axis](const Point& x, const Point& y) { return x.c[axis] < y.c[axis]; });
        // Split where half the box's weight lies on each side, never leaving one empty.
        double total = 0.0;
        for (size_t i = b.begin; i < b.end; ++i)
            total += points[i].weight;
        double acc = 0.0;
        size_t mid = b.begin + 1;
        // Stopping one short of the end keeps a point for the right half: weights 1, 1, 6 never
        // reach half of 8 before the last point, so the split leaves 6 alone.
        for (size_t i = b.begin; i < b.end - 1; ++i) {
            acc += points[i].weight;
            mid = i + 1;
            if (acc >= total * 0.5)
                break;
        }
        boxes[pick] = measure(b.begin, mid);
        boxes.push_back(measure(mid, b.end));
    }
    centres.clear();
    for (const Box& b : boxes)
        centres.push_back(b.mean);
}

// Each pass assigns every point to its nearest centre, then moves the centres to the weighted mean
// of their points. Centres stay fixed during the assignment, so the order of the points does not
// steer it. `acc` holds three weighted colour sums and, last, the weight.
void GifQuantizer::Refine(const std::vector<Point>& points,
                          std::vector<std::array<float, 3>>& centres) const {
    const size_t k = centres.size();
    std::vector<std::array<double, 4>> acc(k);
    for (int pass = 0; pass < options_.refinePasses; ++pass) {
        std::fill(acc.begin(), acc.end(), std::array<double, 4>{0, 0, 0, 0});
        for (const Point& p : points) {
            size_t best = 0;
            float bestD = std::numeric_limits<float>::max();
            for (size_t j = 0; j < k; ++j) {
                const float d = Dist2(p.c, centres[j].data());
                if (d < bestD) {
                    bestD = d;
                    best = j;
                }
            }
            for (int c = 0; c < 3; ++c)
                acc[best][c] += p.weight * p.c[c];
            acc[best][3] += p.weight;
        }
        for (size_t j = 0; j < k; ++j) {
            // The test also avoids a division by zero.
            if (acc[j][3] > 0.0) {  // an entry nothing chose keeps its place
                for (int c = 0; c < 3; ++c)
                    centres[j][c] = static_cast<float>(acc[j][c] / acc[j][3]);
            }
        }
    }
}

// Returns the nearest entry in the low byte and its dither partner in the next; both are the same
// when no mix beats the nearest alone. cells_ must already have its full size, which Map sees to.
uint32_t GifQuantizer::NearestTwo(int r, int g, int b) {
    const int cell = CellOf(r, g, b);
    uint32_t& slot = cells_[cell];
    if (slot != kUnset)
        return slot;
    constexpr int shift = 8 - kCellBits;
    constexpr float half = static_cast<float>(1 << shift) * 0.5f;
    // The middle of the cell is used instead of the pixel's own colour, so the cached answer does
    // not depend on which pixel asked first. A channel of 133 becomes 132 + 2 = 134.
    const float c[3] = {static_cast<float>((r >> shift) << shift) + half,
                        static_cast<float>((g >> shift) << shift) + half,
                        static_cast<float>((b >> shift) << shift) + half};
    auto entry = [this](int i, float* out) {
        for (int k = 0; k < 3; ++k)
            out[k] = static_cast<float>(palette_.rgb[i * 3 + k]);
    };
    int first = 0;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < palette_.size; ++i) {
        float p[3];
        entry(i, p);
        const float d = Dist2(c, p);
        if (d < best) {
            best = d;
            first = i;
        }
    }
    // The partner is the entry whose mix with the nearest one comes closest to the colour,
    // counting both the error of the mix's average and, at a quarter weight, its grain
    // (t (1 - t) |e|^2): among entries on one line the neighbour wins over distant ones.
    float p0[3];
    entry(first, p0);
    int second = first;
    // A partner has to beat the error of using the nearest entry alone.
    float bestScore = best;
    for (int i = 0; i < palette_.size; ++i) {
        if (i == first)
            continue;
        float p[3], e[3], v[3];
        entry(i, p);
        float dot = 0.0f, len2 = 0.0f;
        for (int k = 0; k < 3; ++k) {
            e[k] = p[k] - p0[k];
            v[k] = c[k] - p0[k];
            dot += v[k] * e[k];
            len2 += e[k] * e[k];
        }
        if (dot <= 0.0f || len2 <= 0.0f)
            continue;  // on the far side: no mix with it comes nearer
        // t is the partner's share in the mix. For grey 102 with nearest grey 90, partner 130
        // gives t = 0.3 and a score of 252, below the 432 of 90 alone; partner 210 gives t = 0.1
        // and 972, and is rejected.
        const float t = std::min(1.0f, dot / len2);
        float residual = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float r = v[k] - t * e[k];
            residual += r * r;
        }
        const float score = residual + 0.25f * t * (1.0f - t) * len2;
        if (score < bestScore) {
            bestScore = score;
            second = i;
        }
    }
    slot = static_cast<uint32_t>(first) | (static_cast<uint32_t>(second) << 8);
    return slot;
}

void GifQuantizer::Map(const uint8_t* rgba, int width, int height, uint8_t* indices) {
    // Without a palette yet, the cache is created here and every pixel gets index 0.
    if (cells_.size() != static_cast<size_t>(kCellCount))
        cells_.assign(kCellCount, kUnset);
    const float strength = std::clamp(options_.ditherStrength, 0.0f, 1.0f);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
        uint8_t* out = indices + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + x * 4;
            const uint32_t two = NearestTwo(p[0], p[1], p[2]);
            const int a = static_cast<int>(two & 0xFF), b = static_cast<int>(two >> 8);
            int pick = a;
            if (a != b && strength > 0.0f) {
                // How far the colour lies from the nearest entry toward the second one: drawn
                // as that share of the second entry's pixels, it averages back to the colour.
                const uint8_t* pa = &palette_.rgb[a * 3];
                const uint8_t* pb = &palette_.rgb[b * 3];
                float dot = 0.0f, len2 = 0.0f;
                for (int k = 0; k < 3; ++k) {
                    const float e = static_cast<float>(pb[k]) - static_cast<float>(pa[k]);
                    dot += (static_cast<float>(p[k]) - static_cast<float>(pa[k])) * e;
                    len2 += e * e;
                }
                // Measured from the pixel's own colour, so shades inside one cell still get
                // different shares. A negative t always keeps the nearest entry, as the thresholds
                // are all above zero.
                const float t = len2 > 0.0f ? dot / len2 * strength : 0.0f;
                // With t = 0.25 the 16 lowest of the 64 thresholds pass, so a quarter of the
                // pixels take the second entry. The threshold depends only on the position, which
                // keeps an unchanged pixel's index the same in every frame.
                const float threshold = (static_cast<float>(kBayer8[y & 7][x & 7]) + 0.5f) / 64.0f;
                if (t > threshold)
                    pick = b;
            }
            out[x] = static_cast<uint8_t>(pick);
        }
    }
}

}  // namespace platform

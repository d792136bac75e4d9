// The GIF palette and dither on a synthetic sky: a gradient must not band, and the quality
// setting must trade file size for fidelity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gif/GifFileWriter.h"
#include "platform/gif/GifQuantizer.h"

namespace {
using platform::GifQuantizer;

constexpr int kW = 200, kH = 360;

// A tall sky: deep blue at the top to a pale warm horizon, with a dark pillar band below it
// so the palette also has to spend colours elsewhere.
std::vector<uint8_t> Sky(int shift = 0) {
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y) {
        const float t = static_cast<float>(y) / (kH - 1);
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            const bool pillar = y > kH * 3 / 4 && ((x + shift) / 25) % 2 == 0;
            p[0] = pillar ? 60 : static_cast<uint8_t>(40 + 200 * t);
            p[1] = pillar ? 30 : static_cast<uint8_t>(90 + 100 * t);
            p[2] = pillar ? 90 : static_cast<uint8_t>(170 - 20 * t);
            p[3] = 255;
        }
    }
    return px;
}

struct Measure {
    double banding = 0.0;  // worst deviation of the eye's local average from the sky's own
    double rms = 0.0;      // per-pixel error
    size_t bytes = 0;
};

// Banding is what the eye sees at a distance: the 8x8 average of the output against that of
// the input, over the sky part of the picture. The first rows are left out: the sky's very
// end colour lies outside every palette's hull, an even shift rather than a band.
Measure Quantize(GifQuantizer::Options options) {
    const std::vector<uint8_t> a = Sky(0), b = Sky(7);
    const uint8_t* frames[] = {a.data(), b.data()};
    GifQuantizer q(options);
    q.BuildPalette(frames, 2, kW, kH);
    std::vector<uint8_t> idx(static_cast<size_t>(kW) * kH);
    q.Map(a.data(), kW, kH, idx.data());
    const auto& pal = q.palette();
    Measure m;
    double sq = 0.0;
    for (int by = 8; by + 8 <= kH * 3 / 4; by += 4) {
        for (int bx = 0; bx + 8 <= kW; bx += 4) {
            for (int k = 0; k < 3; ++k) {
                double in = 0.0, out = 0.0;
                for (int y = by; y < by + 8; ++y) {
                    for (int x = bx; x < bx + 8; ++x) {
                        const size_t i = static_cast<size_t>(y) * kW + x;
                        in += a[i * 4 + k];
                        out += pal.rgb[idx[i] * 3 + k];
                    }
                }
                m.banding = std::max(m.banding, std::abs(in - out) / 64.0);
            }
        }
    }
    for (size_t i = 0; i < idx.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            const double d = double(a[i * 4 + k]) - double(pal.rgb[idx[i] * 3 + k]);
            sq += d * d;
        }
    }
    m.rms = std::sqrt(sq / (static_cast<double>(idx.size()) * 3.0));
    platform::GifAnimation anim;
    anim.width = kW;
    anim.height = kH;
    anim.palette = pal;
    anim.frames.push_back(idx.data());
    std::string error;
    m.bytes = platform::GifFileWriter::Encode(anim, &error).size();
    EXPECT_GT(m.bytes, 0u) << error;
    return m;
}

TEST(GifQuantizerTest, TheSkyGradientDoesNotBand) {
    const struct {
        const char* name;
        int quality;
        double maxBanding;
    } kCases[] = {
        {"the game's quality", 60, 1.5},
        {"best quality", 100, 1.0},
        {"lower quality still smooth", 40, 3.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Measure m = Quantize(GifQuantizer::ForQuality(c.quality));
        EXPECT_LT(m.banding, c.maxBanding);
    }
}

TEST(GifQuantizerTest, TheBandingMeasureSeesBandsWithoutDither) {
    // Few colours and no dither: the steps between colours are what banding looks like.
    GifQuantizer::Options bare = GifQuantizer::ForQuality(60);
    bare.colors = 24;
    bare.ditherStrength = 0.0f;
    GifQuantizer::Options dithered = bare;
    dithered.ditherStrength = 1.0f;
    const Measure banded = Quantize(bare), smooth = Quantize(dithered);
    EXPECT_GT(banded.banding, 3.0);
    EXPECT_LT(smooth.banding, banded.banding / 2.0);
}

TEST(GifQuantizerTest, QualityTradesSizeForFidelity) {
    const Measure low = Quantize(GifQuantizer::ForQuality(10));
    const Measure high = Quantize(GifQuantizer::ForQuality(100));
    EXPECT_LT(low.bytes, high.bytes);
    EXPECT_GT(low.rms, high.rms);
    EXPECT_EQ(GifQuantizer::ForQuality(100).colors, 255) << "one entry left for transparency";
    EXPECT_LT(GifQuantizer::ForQuality(1).colors, GifQuantizer::ForQuality(60).colors);
}

TEST(GifQuantizerTest, FewColoursGetOneEntryEachAndMapExactly) {
    std::vector<uint8_t> px(16 * 4 * 4, 255);
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
    for (int i = 0; i < 16 * 4; ++i)
        std::copy(colours[i % 4], colours[i % 4] + 3, &px[static_cast<size_t>(i) * 4]);
    const uint8_t* frames[] = {px.data()};
    GifQuantizer q(GifQuantizer::ForQuality(60));
    q.BuildPalette(frames, 1, 16, 4);
    EXPECT_EQ(q.palette().size, 4);
    std::vector<uint8_t> idx(16 * 4);
    q.Map(px.data(), 16, 4, idx.data());
    for (int i = 0; i < 16 * 4; ++i) {
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(q.palette().rgb[idx[i] * 3 + k], colours[i % 4][k]) << "pixel " << i;
    }
}

}  // namespace

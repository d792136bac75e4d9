/*
 * Turns a design function into RGBA8 pixels and writes them as a PNG. For every sample Render
 * makes a fresh Paint and hands it to the design, whose Fill and Shape calls blend through Over
 * into the colour built so far. Render then averages each pixel's samples, and WritePng takes the
 * finished buffer with the same width and height.
 */
#include "SkinCanvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

Rgba Hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            alpha};
}

void Paint::Shape(float d, const Rgba& c) {
    // Coverage falls in a straight line over one edge width: 1 at d = -edge_/2, 0.5 on the
    // outline, 0 from d = edge_/2 outwards.
    const float coverage = std::clamp(0.5f - d / edge_, 0.0f, 1.0f);
    if (coverage > 0.0f)
        Over(c, coverage);
}

void Paint::Over(const Rgba& c, float coverage) {
    const float a = c.a * coverage;
    const float outA = a + color_.a * (1.0f - a);
    // Nothing visible yet; mix would divide by zero.
    if (outA <= 0.0f) {
        color_ = {};
        return;
    }
    // color_ is not premultiplied, so both sides are weighted by alpha and divided by outA: white
    // at coverage 0.5 over opaque black gives 0.5 grey, alpha 1.
    const auto mix = [&](float src, float dst) {
        return (src * a + dst * color_.a * (1.0f - a)) / outA;
    };
    color_ = {mix(c.r, color_.r), mix(c.g, color_.g), mix(c.b, color_.b), outA};
}

std::vector<uint8_t> SkinCanvas::Render(int width, int height, int samples,
                                        const SkinDesignFn& design) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Height scales both axes, so shapes keep their proportions in wide images.
    const float unit = 1.0f / static_cast<float>(height);
    const float step = unit / static_cast<float>(samples);
    const float inv = 1.0f / static_cast<float>(samples * samples);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Premultiplied sums, so transparent samples do not darken the edges.
            float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const glm::vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) /
                                                                   static_cast<float>(samples)) *
                                          unit,
                                      (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) /
                                                                   static_cast<float>(samples)) *
                                          unit};
                    Paint paint(step);
                    design(paint, p);
                    const Rgba& c = paint.color();
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            const float alpha = a * inv;
            const auto byte = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            // Dividing by a undoes the premultiplying: one opaque red sample among four clear ones
            // gives red 255 and alpha 0.25, stored as 64.
            out[i + 0] = byte(a > 0.0f ? r / a : 0.0f);
            out[i + 1] = byte(a > 0.0f ? g / a : 0.0f);
            out[i + 2] = byte(a > 0.0f ? b / a : 0.0f);
            out[i + 3] = byte(alpha);
        }
    }
    return out;
}

bool SkinCanvas::WritePng(const std::string& file, int width, int height,
                          const std::vector<uint8_t>& rgba) {
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

// SkinCanvas: draws one skin image from a design function by supersampling: every pixel is
// the average of a grid of samples, and each sample already softens shape edges over its own
// width, so edges are smooth at every size the image is shown. Output is RGBA8, row 0 at the
// top. The result depends only on the design, never on the machine or the run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// A colour from 0xRRGGBB and an alpha.
Rgba Hex(uint32_t rgb, float alpha = 1.0f);

// The colour of one sample, built up shape by shape from the back.
class Paint {
  public:
    explicit Paint(float edge) : edge_(edge) {}
    // Covers the whole sample.
    void Fill(const Rgba& c) { Over(c, 1.0f); }
    // Covers where the signed distance d is negative, softened over one sample's width.
    void Shape(float d, const Rgba& c);
    const Rgba& color() const { return color_; }
    float edge() const { return edge_; }

  private:
    void Over(const Rgba& c, float coverage);
    Rgba color_;
    float edge_;
};

// p: x from 0 to width / height, y from 0 (top) to 1 (bottom).
using SkinDesignFn = std::function<void(Paint&, glm::vec2 p)>;

class SkinCanvas {
  public:
    static std::vector<uint8_t> Render(int width, int height, int samples,
                                       const SkinDesignFn& design);
    static bool WritePng(const std::string& file, int width, int height,
                         const std::vector<uint8_t>& rgba);
};

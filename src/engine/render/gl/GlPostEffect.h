// GlPostEffect: the camera's full-screen effect, a light bloom and a vignette, applied to a
// picture already drawn in the window. A quarter-size copy of the picture is read back; its
// bright parts are blurred on the CPU at an eighth of the size; one blended grid then adds the
// glow and darkens the corners (each vertex carries both), skipping cells with neither and
// merging blocks of cells where that changes no pixel by more than a level. A
// flat fill over the whole picture that the screen UI would blend right after (a panel's
// background) can be folded into that same grid, saving a full-screen pass. No texture is
// sampled and nothing is worked out per pixel, which keeps the effect cheap on a software
// rasteriser (it pays more per pixel for a texture read or a vignette computed in the shader
// than for colours interpolated across the grid's cells); all buffers are sized once per
// viewport size.
#pragma once

#include <GLES3/gl3.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/render/gl/GlColorTarget.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class GlPostEffect {
  public:
    // Grid cells of the composite, in window pixels.
    static constexpr int kCell = 16;

    GlPostEffect() = default;
    GlPostEffect(const GlPostEffect&) = delete;
    GlPostEffect& operator=(const GlPostEffect&) = delete;
    ~GlPostEffect();

    bool Init(std::string* error);
    // Applies the effect to the viewport of the window's framebuffer. With `cover` (colour and
    // alpha, not premultiplied), the result is as if that fill were then blended over the
    // whole viewport.
    void Apply(const Viewport& viewport, const glm::vec4* cover = nullptr);

    float bloomStrength = 0.7f;
    float bloomThreshold = 0.8f;  // luminance where the glow starts
    float vignette = 0.24f;       // darkening at the corners

  private:
    struct GridVertex {
        glm::vec3 pos;
        glm::vec4 color;  // glow to add (premultiplied by alpha), alpha: what of the picture stays
    };
    void Resize(int w, int h);
    void Release();
    void Glow();
    float Keep(float u, float v) const;

    GlProgram program_;
    GlColorTarget target_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    int width_ = 0, height_ = 0;
    int qw_ = 0, qh_ = 0;  // the quarter-size copy
    int ew_ = 0, eh_ = 0;  // the eighth-size glow
    int gw_ = 0, gh_ = 0;  // grid cells
    std::vector<unsigned char> readback_;
    std::vector<glm::vec3> glow_, scratch_;
    std::vector<GridVertex> vertices_;
    std::vector<glm::vec4> colors_;  // the vertices' colours again, as the grid merges them
    std::vector<uint32_t> indices_;
};

}  // namespace engine

// GlUiRenderer: draws a UiDrawList over the frame, blended, in as few draw calls as the list
// allows while each quad gets the cheapest program that draws it exactly: plain quads (no
// rounded corners, radial fill or tiling) read one texture, large plain fills none, fills
// with rounded corners only their corners' distance, icons their distance field, and the rest
// take the full program. Quads that a later opaque fill covers entirely are left out. A new
// draw begins where the program changes or a quad needs a different texture; a plain fill fits
// any batch of its program. The icon atlas is made once at start; vertex and index buffers are
// sized once and reused.
#pragma once

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/ui/UiDamage.h"
#include "engine/ui/UiOcclusion.h"

namespace engine {

class GlTextureCache;
class Log;
class UiDrawList;

class GlUiRenderer {
  public:
    // Quads drawn at most in one frame; a list beyond it is cut (the game's screens use a
    // few hundred).
    static constexpr size_t kMaxQuads = 8192;

    GlUiRenderer() = default;
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;
    ~GlUiRenderer();

    bool Init(std::string* error);
    // Where a list is drawn: the bound framebuffer's pixels `x`, `y` on hold the list's
    // origin; only `clip` (list pixels) is drawn. Into a layer, colour is kept premultiplied
    // and alpha gathers coverage, so the layer blended over a picture later (one, one minus
    // source alpha) gives what drawing there directly would; otherwise the quads blend over
    // the picture and leave its alpha.
    struct Target {
        int x = 0, y = 0;
        UiRect clip;
        bool layer = false;
    };
    // Draws the quads [first, end) of `list` (built for `viewport`'s size) into `target`.
    // `font` is the font atlas the list's glyphs point into.
    void Draw(const UiDrawList& list, size_t first, size_t end, const Viewport& viewport,
              const Target& target, GLuint font, GlTextureCache& textures, Log& log,
              RenderStats& stats);

  private:
    struct Vertex {
        glm::vec2 pos;
        glm::vec2 uv;
        glm::vec2 local;
        glm::vec4 color;
        glm::vec4 shape;  // kind, radius, half width, half height
        float radial;
    };
    // Which program draws a quad (GlShaderSources: plain, icon, full, solid, rounded).
    enum class Program : uint8_t { Plain, Icon, Full, Solid, Rounded };
    static constexpr int kPrograms = 5;
    // Plain fills of at least this many pixels take the solid program: for them a texture
    // read per pixel costs more than the draw call a batch break adds.
    static constexpr float kSolidMinArea = 4096.0f;
    struct Batch {
        Program program;
        GLuint image;  // 0: none needed so far
        uint32_t firstQuad;
        uint32_t quadCount;
    };

    GlProgram programs_[kPrograms];
    GLint viewportUniforms_[kPrograms] = {-1, -1, -1, -1, -1};
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint icons_ = 0;
    GLuint white_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    UiOcclusion occlusion_;
};

}  // namespace engine

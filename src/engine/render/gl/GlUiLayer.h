// GlUiLayer: the screen UI kept in a texture of its own between frames, so a still screen's
// UI costs one blend of the layer's non-empty cells instead of all its quads: each frame
// only the rectangle where the draw list changed (UiDamage) is cleared and drawn again, and
// the layer is then blended over the picture wherever a quad can reach. The layer holds
// premultiplied colour and the quads' gathered coverage, so the result is what drawing the
// quads over the picture gives, to within a level of rounding. When most of the picture
// changes at once (a screen fading in), the quads are drawn directly, as without a layer,
// and the layer is drawn whole the next time it can serve. Buffers are sized once per
// viewport size.
#pragma once

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/render/gl/GlColorTarget.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/ui/UiDamage.h"

namespace engine {

class GlTextureCache;
class GlUiRenderer;
class Log;
class UiDrawList;

class GlUiLayer {
  public:
    // A damaged rectangle larger than this share of the picture is drawn directly.
    static constexpr double kDirectShare = 0.5;

    struct Counters {
        uint64_t frames = 0;     // frames drawn through the layer or directly
        uint64_t direct = 0;     // of them, drawn directly
        uint64_t redrawn = 0;    // of them, with a part of the layer drawn again
        double redrawnArea = 0;  // sum of the redrawn shares of the picture
    };

    GlUiLayer() = default;
    GlUiLayer(const GlUiLayer&) = delete;
    GlUiLayer& operator=(const GlUiLayer&) = delete;
    ~GlUiLayer();

    bool Init(std::string* error);
    // Draws the quads [first, end) of `list` over the window's `viewport`, through the
    // layer when it pays; `enabled` false always draws directly.
    void Draw(GlUiRenderer& ui, const UiDrawList& list, size_t first, size_t end,
              const Viewport& viewport, GLuint font, GlTextureCache& textures, Log& log,
              RenderStats& stats);
    const Counters& counters() const { return counters_; }
    void ResetCounters() { counters_ = {}; }

    bool enabled = true;

  private:
    struct Vertex {
        glm::vec2 pos;  // clip space
    };
    void Resize(int w, int h);
    void Release();
    // The covered cells as rectangles in the vertex buffer, once per change of the list.
    void Cover();
    void Composite(const Viewport& viewport, RenderStats& stats);

    GlProgram program_;
    GlColorTarget target_;
    GLuint vao_ = 0, vbo_ = 0;
    int width_ = 0, height_ = 0;
    bool stale_ = true;  // the texture does not hold the last list damage_ saw
    UiDamage damage_;
    std::vector<uint64_t> serials_;
    std::vector<Vertex> vertices_;
    std::vector<int> open_;  // the rectangle each cell of the row below continues, or -1
    struct Span {
        int x0, x1, y0, y1;  // cells
    };
    std::vector<Span> spans_;
    Counters counters_;
};

}  // namespace engine

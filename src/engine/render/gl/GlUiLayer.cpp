/*
 * Keeps the UI in an offscreen texture and blends it over the window, redrawing only what changed.
 * Draw gives each quad a serial for its texture, lets damage_ compare the list with the last one
 * it saw, and then either draws directly or repaints the damaged rectangle through GlUiRenderer.
 * After a repaint, Cover turns the covered cells into triangles, which Composite reuses on each
 * later frame until the next repaint. stale_ ties the two paths together: it is set whenever
 * damage_ has moved on without the texture.
 */
#include "engine/render/gl/GlUiLayer.h"

#include <algorithm>

#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

GlUiLayer::~GlUiLayer() {
    Release();
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
}

bool GlUiLayer::Init(std::string* error) {
    // On failure vao_ is still 0, which Draw takes as the sign to bypass the layer.
    if (!program_.Build("screen UI layer", glsl::kLayerVertex, glsl::kLayerFragment, error))
        return false;
    program_.Use();
    glUniform1i(program_.Uniform("uLayer"), 0);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glBindVertexArray(0);
    serials_.reserve(UiDrawList::kReservedQuads);
    return true;
}

void GlUiLayer::Release() {
    target_.Release();
    // No size is held any more, so the next Draw with a real viewport sees a mismatch and calls
    // Resize.
    width_ = height_ = 0;
}

void GlUiLayer::Resize(int w, int h) {
    Release();
    width_ = w;
    height_ = h;
    target_.Make(w, h, GL_NEAREST);
    // Rounded up, so that a width one pixel past a multiple of kCell still gets a column for that
    // pixel.
    const int columns = (w + UiDamage::kCell - 1) / UiDamage::kCell;
    const int rows = (h + UiDamage::kCell - 1) / UiDamage::kCell;
    // At worst every other cell is its own rectangle.
    const size_t most = static_cast<size_t>(columns * rows / 2 + columns + 1);
    spans_.reserve(most);
    vertices_.reserve(most * 6);
    open_.assign(static_cast<size_t>(columns), -1);
    vertices_.clear();  // cells of the old size
    // Cover writes with glBufferSubData, which cannot grow a buffer, so the storage must hold the
    // worst case from the start: six vertices for each rectangle.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(most * 6 * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    damage_.Reset();
    stale_ = true;
}

void GlUiLayer::Draw(GlUiRenderer& ui, const UiDrawList& list, size_t first, size_t end,
                     const Viewport& viewport, GLuint font, GlTextureCache& textures, Log& log,
                     RenderStats& stats) {
    const std::vector<UiQuad>& quads = list.quads();
    // A range past the end of the list becomes an empty one: with 10 quads, 12 to 20 turns into 10
    // to 10.
    end = std::min(end, quads.size());
    first = std::min(first, end);
    ++counters_.frames;
    GlUiRenderer::Target direct;
    direct.x = viewport.x;
    direct.y = viewport.y;
    direct.clip = {0, 0, viewport.width, viewport.height};
    // This return comes before damage_ sees the list, so the texture still matches the last list
    // damage_ knows and stale_ can stay as it is.
    if (!enabled || !vao_) {
        ++counters_.direct;
        ui.Draw(list, first, end, viewport, direct, font, textures, log, stats);
        return;
    }
    if (viewport.width != width_ || viewport.height != height_)
        Resize(viewport.width, viewport.height);

    // Which texture, and which upload of it, each textured quad shows.
    serials_.clear();
    for (size_t i = first; i < end; ++i) {
        const UiQuad& q = quads[i];
        uint64_t serial = 0;
        // The texture id sits from bit 40 up and the upload count below it, so a dynamic texture
        // refreshed under the same id still gets a new serial. Texture 3 at its second upload
        // gives (3 << 40) ^ 2. Textures from files have a count of 0, and quads without an image a
        // serial of 0.
        if ((q.kind == UiQuadKind::Texture || q.kind == UiQuadKind::TiledTexture) && q.texture)
            serial = (static_cast<uint64_t>(textures.GetByPath(*q.texture, log)) << 40) ^
                     textures.Uploads(*q.texture);
        serials_.push_back(serial);
    }
    UiRect damage = damage_.Update(quads, first, end, serials_, width_, height_);
    const double share =
        static_cast<double>(damage.area()) / (static_cast<double>(width_) * height_);
    if (share > kDirectShare) {
        // Most of it changes anyway: drawing into the layer and then blending it would cost
        // more than drawing directly.
        ++counters_.direct;
        // damage_ has already taken in this list but the texture has not, so later differences
        // alone could not bring the layer up to date.
        stale_ = true;
        ui.Draw(list, first, end, viewport, direct, font, textures, log, stats);
        return;
    }
    if (stale_)
        damage = {0, 0, width_, height_};
    if (!damage.empty()) {
        ++counters_.redrawn;
        counters_.redrawnArea +=
            static_cast<double>(damage.area()) / (static_cast<double>(width_) * height_);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
        glEnable(GL_SCISSOR_TEST);
        // The scissor also limits glClear, so the pixels outside the damage keep what earlier
        // frames drew. The clear colour is fully transparent because the quads' coverage builds up
        // from zero.
        glScissor(damage.x0, damage.y0, damage.x1 - damage.x0, damage.y1 - damage.y0);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        GlUiRenderer::Target into;
        into.clip = damage;
        into.layer = true;
        ui.Draw(list, first, end, viewport, into, font, textures, log, stats);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        stale_ = false;
        // The cells can only have changed with the list.
        Cover();
    }
    Composite(viewport, stats);
}

void GlUiLayer::Cover() {
    // The covered cells as rectangles: runs along each row, carried up while the row above
    // has the same run.
    const int columns = damage_.columns(), rows = damage_.rows();
    constexpr int kCell = UiDamage::kCell;
    spans_.clear();
    std::fill(open_.begin(), open_.end(), -1);
    for (int y = 0; y < rows; ++y) {
        int x = 0;
        while (x < columns) {
            if (!damage_.covered(x, y)) {
                open_[static_cast<size_t>(x)] = -1;
                ++x;
                continue;
            }
            int x1 = x;
            while (x1 < columns && damage_.covered(x1, y))
                ++x1;
            // open_ holds, at the first cell of a run, the index of its rectangle. If rows 0 and 1
            // both cover cells 2 to 4, row 0 pushes {2, 5, 0, 1} and row 1 finds it with x1 = 5
            // and y1 = 1, so y1 grows to 2. A run of another width starts a rectangle of its own.
            const int carried = open_[static_cast<size_t>(x)];
            if (carried >= 0 && spans_[static_cast<size_t>(carried)].x1 == x1 &&
                spans_[static_cast<size_t>(carried)].y1 == y) {
                spans_[static_cast<size_t>(carried)].y1 = y + 1;
            } else {
                open_[static_cast<size_t>(x)] = static_cast<int>(spans_.size());
                spans_.push_back({x, x1, y, y + 1});
            }
            for (int k = x + 1; k < x1; ++k)
                open_[static_cast<size_t>(k)] = -1;
            x = x1;
        }
    }
    vertices_.clear();
    const float sx = 2.0f / static_cast<float>(width_), sy = 2.0f / static_cast<float>(height_);
    for (const Span& s : spans_) {
        const float x0 = static_cast<float>(s.x0 * kCell) * sx - 1.0f;
        // The last column and row may reach past the picture, so they are cut at its edge. In clip
        // space pixel 400 of a width of 800 lands at 400 * 2 / 800 - 1 = 0.
        const float x1 = static_cast<float>(std::min(s.x1 * kCell, width_)) * sx - 1.0f;
        const float y0 = static_cast<float>(s.y0 * kCell) * sy - 1.0f;
        const float y1 = static_cast<float>(std::min(s.y1 * kCell, height_)) * sy - 1.0f;
        const Vertex quad[6] = {{{x0, y0}}, {{x1, y0}}, {{x1, y1}},
                                {{x0, y0}}, {{x1, y1}}, {{x0, y1}}};
        vertices_.insert(vertices_.end(), quad, quad + 6);
    }
    // The buffer may keep old triangles here, but Composite goes by the size of vertices_ and
    // draws none of them.
    if (vertices_.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
}

void GlUiLayer::Composite(const Viewport& viewport, RenderStats& stats) {
    if (vertices_.empty())
        return;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The layer's colour is already multiplied by its alpha, so it is added as it is and the
    // picture is dimmed by the coverage. The window's own alpha is left alone.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.texture());
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(vertices_.size() / 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine

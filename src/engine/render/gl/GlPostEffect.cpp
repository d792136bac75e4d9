/*
 * Adds bloom and a vignette, and optionally a covering fill, to the picture in the default
 * framebuffer. Apply shrinks the viewport into a small target, reads it back, and has Glow extract
 * and blur the bright parts on the CPU. It then stores two things per grid vertex: the colour to
 * add, and in alpha the share of the picture to keep. One blended draw of that grid applies them
 * all. Init must succeed before Apply, since Resize and the draw use the buffers it creates.
 */
#include "engine/render/gl/GlPostEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/InterpolationGrid.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine {

namespace {
// The weights add up to 1, so an evenly lit area keeps its brightness through the blur.
constexpr float kBlur[7] = {0.07f, 0.13f, 0.19f, 0.22f, 0.19f, 0.13f, 0.07f};

// Eases from 0 at e0 to 1 at e1, flat at both ends: between 0.12 and 0.55, an x of 0.335 lies
// halfway and gives 0.5.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

GlPostEffect::~GlPostEffect() {
    Release();
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (ibo_)
        glDeleteBuffers(1, &ibo_);
}

bool GlPostEffect::Init(std::string* error) {
    if (!program_.Build("post effect", glsl::kClipVertex, glsl::kColorFragment, error))
        return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GridVertex),
                          reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(3);
    // The colour starts right after the position's three floats, so this offset has to follow the
    // layout of GridVertex.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(GridVertex),
                          reinterpret_cast<const void*>(sizeof(glm::vec3)));
    glGenBuffers(1, &ibo_);
    // The index buffer binding belongs to the vertex array, so it must be made while vao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    return true;
}

void GlPostEffect::Release() {
    target_.Release();
    // Clearing the size makes the next Apply with a real viewport call Resize. The vertex objects
    // do not depend on the size and stay.
    width_ = height_ = 0;
}

void GlPostEffect::Resize(int w, int h) {
    Release();
    width_ = w;
    height_ = h;
    // A 1280 x 720 viewport gives a 320 x 180 copy and a 160 x 90 glow. The minimum of 2 leaves
    // the glow at least one pixel each way for a tiny viewport.
    qw_ = std::max(2, w / 4);
    qh_ = std::max(2, h / 4);
    ew_ = qw_ / 2;
    eh_ = qh_ / 2;
    // Rounded up, so a leftover strip narrower than a cell still gets a column or row.
    gw_ = (w + kCell - 1) / kCell;
    gh_ = (h + kCell - 1) / kCell;
    target_.Make(qw_, qh_, GL_LINEAR);
    readback_.assign(static_cast<size_t>(qw_ * qh_ * 4), 0);
    glow_.assign(static_cast<size_t>(ew_ * eh_), glm::vec3(0.0f));
    scratch_.assign(glow_.size(), glm::vec3(0.0f));
    vertices_.assign(static_cast<size_t>((gw_ + 1) * (gh_ + 1)), GridVertex{});
    colors_.assign(vertices_.size(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    indices_.clear();
    // Room for two triangles in each cell, the full grid. The GL buffer below is sized from this
    // capacity, and the index list uploaded in Apply has to fit in it.
    indices_.reserve(static_cast<size_t>(gw_ * gh_ * 6));
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GridVertex)),
                 nullptr, GL_DYNAMIC_DRAW);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.capacity() * sizeof(uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
}

// Share of the picture the vignette leaves: 1 at the centre. In a corner the scaled squared
// distance is about 0.86, past the 0.55 limit, so 1 - vignette remains. The factor 0.85 makes the
// darkening weaker vertically.
float GlPostEffect::Keep(float u, float v) const {
    const float dx = u - 0.5f, dy = (v - 0.5f) * 0.85f;
    return 1.0f - vignette * Smooth(0.12f, 0.55f, (dx * dx + dy * dy) * 2.0f);
}

void GlPostEffect::Glow() {
    // Bright parts of each 2x2 block of the copy, then a blur across and down.
    for (int y = 0; y < eh_; ++y) {
        for (int x = 0; x < ew_; ++x) {
            glm::vec3 c(0.0f);
            for (int k = 0; k < 4; ++k) {
                // k walks the block as two rows of two: k = 3 is the pixel one down and one right
                // of the first.
                const size_t i = static_cast<size_t>(((y * 2 + k / 2) * qw_ + x * 2 + k % 2) * 4);
                c += glm::vec3(readback_[i], readback_[i + 1], readback_[i + 2]);
            }
            c *= 1.0f / (4.0f * 255.0f);
            const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            // Brightness decides the factor, but it scales the whole colour, so the glow keeps its
            // hue.
            glow_[static_cast<size_t>(y * ew_ + x)] = c * Smooth(bloomThreshold, 1.0f, l);
        }
    }
    for (int y = 0; y < eh_; ++y) {
        for (int x = 0; x < ew_; ++x) {
            glm::vec3 sum(0.0f);
            for (int k = -3; k <= 3; ++k) {
                // Samples past the border repeat the edge pixel, so the weights still add up to 1
                // there.
                const int sx = std::clamp(x + k, 0, ew_ - 1);
                sum += glow_[static_cast<size_t>(y * ew_ + sx)] * kBlur[k + 3];
            }
            scratch_[static_cast<size_t>(y * ew_ + x)] = sum;
        }
    }
    // Reading from scratch_ while writing glow_ keeps blurred values out of the sums still to
    // come. Two passes of 7 samples give the same result as a 7 x 7 kernel of 49.
    for (int y = 0; y < eh_; ++y) {
        for (int x = 0; x < ew_; ++x) {
            glm::vec3 sum(0.0f);
            for (int k = -3; k <= 3; ++k) {
                const int sy = std::clamp(y + k, 0, eh_ - 1);
                sum += scratch_[static_cast<size_t>(sy * ew_ + x)] * kBlur[k + 3];
            }
            glow_[static_cast<size_t>(y * ew_ + x)] = sum;
        }
    }
}

// Leaves depth testing, culling and depth writes off and framebuffer 0 bound, on the early return
// too; later passes must set what they need.
void GlPostEffect::Apply(const Viewport& viewport, const glm::vec4* cover) {
    if (viewport.width != width_ || viewport.height != height_)
        Resize(viewport.width, viewport.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.framebuffer());
    glBlitFramebuffer(viewport.x, viewport.y, viewport.x + viewport.width,
                      viewport.y + viewport.height, 0, 0, qw_, qh_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With no pack buffer bound this waits for the GPU to finish the copy; the small target keeps
    // the transfer short.
    glReadPixels(0, 0, qw_, qh_, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Glow();

    // The grid: glow sampled at each vertex (rows from the bottom, as GL counts them). A cover
    // fill of alpha a over it: what the picture keeps shrinks by (1 - a), and the fill's colour
    // times a joins what is added.
    const float coverAlpha = cover ? std::clamp(cover->a, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 coverAdd = cover ? glm::vec3(*cover) * coverAlpha : glm::vec3(0.0f);
    for (int j = 0; j <= gh_; ++j) {
        const float v = std::min(1.0f, static_cast<float>(j * kCell) / height_);
        for (int i = 0; i <= gw_; ++i) {
            // The last column can overshoot the viewport when the width is no multiple of kCell,
            // so it is pinned to the edge.
            const float u = std::min(1.0f, static_cast<float>(i * kCell) / width_);
            // Glow pixels have their centres at half steps, hence the 0.5: u = 0.5 across 160
            // pixels gives 79.5, an even mix of pixels 79 and 80. The clamp keeps x0 and y0 inside
            // the array.
            const float gx = std::clamp(u * ew_ - 0.5f, 0.0f, ew_ - 1.0f);
            const float gy = std::clamp(v * eh_ - 0.5f, 0.0f, eh_ - 1.0f);
            const int x0 = static_cast<int>(gx), y0 = static_cast<int>(gy);
            const int x1 = std::min(x0 + 1, ew_ - 1), y1 = std::min(y0 + 1, eh_ - 1);
            const float fx = gx - x0, fy = gy - y0;
            auto at = [this](int x, int y) { return glow_[static_cast<size_t>(y * ew_ + x)]; };
            const glm::vec3 g = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                                (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
            const float keep = Keep(u, v);
            const size_t n = static_cast<size_t>(j * (gw_ + 1) + i);
            // With keep 0.8 and a cover alpha of 0.25, the picture keeps 0.6 and the glow is
            // scaled by the same 0.6, as if the fill were drawn last.
            colors_[n] = glm::vec4(coverAdd + g * bloomStrength * keep * (1.0f - coverAlpha),
                                   keep * (1.0f - coverAlpha));
            vertices_[n] = {{u * 2.0f - 1.0f, v * 2.0f - 1.0f, 0.0f}, colors_[n]};
        }
    }
    // A value this close to "keep the picture, add nothing" cannot move an 8-bit pixel; blocks
    // of cells merge where that stays within one level of the full grid everywhere.
    constexpr float kNothing = 1.0f / 512.0f;
    constexpr float kMergeTolerance = 1.0f / 255.0f;
    // The counts rounded down differ from gw_ and gh_ exactly when the last column or row is a
    // partial cell.
    InterpolationGrid::Triangles(colors_, gw_, gh_, width_ / kCell, height_ / kCell,
                                 kMergeTolerance, kNothing, &indices_);
    // No triangles means there is nothing to blend.
    if (indices_.empty())
        return;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    program_.Use();
    // Must come before the index upload, which reaches ibo_ through the bound vertex array.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(vertices_.size() * sizeof(GridVertex)),
                    vertices_.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data());
    glEnable(GL_BLEND);
    // Result = source colour + picture * source alpha: a pixel of 0.6 with 0.05 added and 0.8 kept
    // becomes 0.53. The second pair of factors leaves the framebuffer's own alpha unchanged.
    glBlendFuncSeparate(GL_ONE, GL_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine

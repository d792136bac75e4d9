/*
 * Draws a range of UI quads with as few draw calls as their order allows. Init builds the
 * programs, the icon atlas and the buffers, whose index pattern serves all frames. Draw first
 * walks the list on the CPU, dropping hidden quads, choosing a program for each of the others and
 * gathering neighbours into batches. Only then does it set the OpenGL state, upload the vertices
 * in one go and issue the batches in list order, which blending depends on. The same path serves
 * the window and GlUiLayer's texture; the Target chooses the offset, clip and blending.
 */
#include "engine/render/gl/GlUiRenderer.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiIconAtlas.h"

namespace engine {

namespace {

bool NeedsImage(UiQuadKind kind) {
    return kind == UiQuadKind::Texture || kind == UiQuadKind::TiledTexture;
}

}  // namespace

GlUiRenderer::~GlUiRenderer() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (ibo_)
        glDeleteBuffers(1, &ibo_);
    if (icons_)
        glDeleteTextures(1, &icons_);
    if (white_)
        glDeleteTextures(1, &white_);
}

bool GlUiRenderer::Init(std::string* error) {
    static_assert(sizeof(Vertex) == sizeof(float) * 15, "the UI vertex is 15 floats");
    // Draw indexes programs_ with the value of Program, so the rows here must stay in the order of
    // that enum.
    const struct {
        const char* name;
        const char* fragment;
    } programs[] = {{"screen UI, plain", glsl::kUiPlainFragment},
                    {"screen UI, icons", glsl::kUiIconFragment},
                    {"screen UI", glsl::kUiFragment},
                    {"screen UI, solid", glsl::kColorFragment},
                    {"screen UI, rounded", glsl::kUiRoundedFragment}};
    for (int i = 0; i < kPrograms; ++i) {
        GlProgram& p = programs_[i];
        if (!p.Build(programs[i].name, glsl::kUiVertex, programs[i].fragment, error))
            return false;
        p.Use();
        viewportUniforms_[i] = p.Uniform("uViewport");
        // The texture units are the same for all programs: 0 for the image of the batch, 1 for the
        // font and 2 for the icon atlas. Draw binds to these units, so the numbers must change
        // together.
        glUniform1i(p.Uniform("uTex"), 0);
        glUniform1i(p.Uniform("uImage"), 0);
        glUniform1i(p.Uniform("uFont"), 1);
        glUniform1i(p.Uniform("uIcons"), 2);
    }

    const std::vector<unsigned char> atlas = UiIconAtlas::Rasterize();
    icons_ = GlTextureCache::Upload(UiIconAtlas::kWidth, UiIconAtlas::kHeight, atlas.data(), false);
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = GlTextureCache::Upload(1, 1, white, false);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const struct {
        GLint size;
        size_t offset;
    } attributes[] = {{2, offsetof(Vertex, pos)},   {2, offsetof(Vertex, uv)},
                      {2, offsetof(Vertex, local)}, {4, offsetof(Vertex, color)},
                      {4, offsetof(Vertex, shape)}, {1, offsetof(Vertex, radial)}};
    // The position in the table is the attribute location, so its order must match the inputs of
    // the vertex shader. The sizes add up to the 15 floats asserted above.
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    // Every quad is two triangles of the same shape: one index buffer for all frames.
    std::vector<uint16_t> indices(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        // Quad 1 gets the indices 4, 5, 6, 4, 6, 7. They are 16 bits wide, so kMaxQuads may not
        // exceed 16384, or the vertex numbers would wrap around.
        const auto v = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                  v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glGenBuffers(1, &ibo_);
    // The element buffer binding is part of the vertex array's state, so this has to happen while
    // vao_ is bound; Draw then only binds vao_ to get the indices back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);

    vertices_.reserve(kMaxQuads * 4);
    batches_.reserve(256);
    return true;
}

void GlUiRenderer::Draw(const UiDrawList& list, size_t first, size_t end, const Viewport& viewport,
                        const Target& target, GLuint font, GlTextureCache& textures, Log& log,
                        RenderStats& stats) {
    const std::vector<UiQuad>& quads = list.quads();
    if (quads.empty() || !vao_ || target.clip.empty())
        return;
    // The limit applies to positions in the list, not to quads sent: a quad at index kMaxQuads or
    // later is not drawn even if earlier ones were skipped. This keeps the vertices within the
    // buffer sized in Init.
    const size_t count = std::min({quads.size(), end, kMaxQuads});
    vertices_.clear();
    batches_.clear();
    const GLuint fontTexture = font ? font : white_;
    occlusion_.Find(quads, first, count);
    // Drawing again a part of the picture: quads wholly outside it are not sent at all.
    const bool partial = target.clip.x0 > 0 || target.clip.y0 > 0 ||
                         target.clip.x1 < viewport.width || target.clip.y1 < viewport.height;
    for (size_t i = first; i < count; ++i) {
        if (occlusion_.hidden(i))
            continue;
        const UiQuad& q = quads[i];
        if (partial) {
            const UiRect r = UiDamage::Bounds(q, viewport.width, viewport.height);
            // The upper bounds are exclusive, so a quad that ends at x = 100 is outside a clip
            // that starts at 100.
            if (r.x1 <= target.clip.x0 || r.x0 >= target.clip.x1 || r.y1 <= target.clip.y0 ||
                r.y0 >= target.clip.y1)
                continue;
        }
        GLuint image = NeedsImage(q.kind) && q.texture ? textures.GetByPath(*q.texture, log) : 0;
        Program program = Program::Full;
        // A quad with square corners and a full radial fill, and no tiling, can use a cheaper
        // program with a single texture. What fails this test stays with Full, except solid quads
        // that are merely rounded.
        if (q.radius <= 0.0f && q.radialFill >= 1.0f && q.kind != UiQuadKind::TiledTexture) {
            program = q.kind == UiQuadKind::Icon ? Program::Icon : Program::Plain;
            // The plain and icon programs read their one texture from the batch's unit 0.
            if (q.kind == UiQuadKind::Glyph)
                image = fontTexture;
            else if (q.kind == UiQuadKind::Icon || q.kind == UiQuadKind::SoftIcon)
                image = icons_;
            else if (q.kind == UiQuadKind::Texture && !image)
                image = white_;
            // Smaller solid quads stay with Plain, where they can share a batch with the text or
            // pictures around them; a large one is worth a switch of program.
            if (q.kind == UiQuadKind::Solid &&
                (q.max.x - q.min.x) * (q.max.y - q.min.y) >= kSolidMinArea) {
                // The plain program would discard every pixel of a fill this faint.
                if (q.color.a <= 0.002f)
                    continue;
                program = Program::Solid;
            }
        } else if (q.kind == UiQuadKind::Solid && q.radialFill >= 1.0f) {
            program = Program::Rounded;
        }
        // Image 0 means that the quad does not mind which texture is bound, so it fits any batch
        // of its program. A small solid quad followed by a glyph makes one batch, which takes on
        // the font texture below; a picture after them has a different image and opens a second
        // batch. Only the last batch is considered, so quads are never reordered.
        if (batches_.empty() || batches_.back().program != program ||
            (image && batches_.back().image && batches_.back().image != image))
            batches_.push_back({program, image, static_cast<uint32_t>(vertices_.size() / 4), 0});
        Batch& b = batches_.back();
        if (image)
            b.image = image;
        ++b.quadCount;

        const glm::vec4 shape{static_cast<float>(q.kind), q.radius, q.halfSize.x, q.halfSize.y};
        // The corners run around the quad from min, so the two triangles of the index pattern
        // share the diagonal from min to max. uvs and locals must keep the same order.
        const glm::vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        const glm::vec2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        const glm::vec2 locals[4] = {
            q.localMin, {q.localMax.x, q.localMin.y}, q.localMax, {q.localMin.x, q.localMax.y}};
        const float c = std::cos(q.rotation), s = std::sin(q.rotation);
        for (int k = 0; k < 4; ++k) {
            glm::vec2 p = corners[k];
            // Only the positions turn about the pivot. The uv and local coordinates stay as they
            // are, so the picture and the shape turn with the quad.
            if (q.rotation != 0.0f) {
                const glm::vec2 d = p - q.pivot;
                p = q.pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
            }
            vertices_.push_back({p, uvs[k], locals[k], q.color, shape, q.radialFill});
        }
    }

    if (vertices_.empty())
        return;
    glViewport(target.x, target.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    // The clip is relative to the viewport while glScissor counts from the framebuffer's corner,
    // hence the added offset.
    glScissor(target.x + target.clip.x0, target.y + target.clip.y0, target.clip.x1 - target.clip.x0,
              target.clip.y1 - target.clip.y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // A layer has to gather coverage in its alpha. Half-transparent white drawn twice over a
    // cleared layer gives colour and alpha 0.5, then 0.75, and blending that over a picture p
    // gives 0.75 + 0.25p, the same as drawing both directly. Without a layer the target's alpha is
    // kept.
    if (target.layer)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    for (int i = 0; i < kPrograms; ++i) {
        programs_[i].Use();
        glUniform2f(viewportUniforms_[i], static_cast<float>(viewport.width),
                    static_cast<float>(viewport.height));
    }
    Program bound = Program::Full;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    // Textures are bound only now because GetByPath in the loop above may upload a file, which
    // binds it to whichever unit is active. Unit 0 is made active last, as the batches bind their
    // images there.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, icons_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, font ? font : white_);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches_) {
        if (b.program != bound) {
            bound = b.program;
            programs_[static_cast<int>(bound)].Use();
        }
        // A batch of solid quads alone has no image and samples white, which leaves their colour
        // unchanged.
        glBindTexture(GL_TEXTURE_2D, b.image ? b.image : white_);
        // firstQuad counts the quads sent, not those in the list. A batch that starts at quad 10
        // begins 10 * 6 * 2 = 120 bytes into the index buffer.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint16_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(b.quadCount * 2);
    }
    // Blending and the scissor test are switched off again for later passes, but the depth test
    // and culling stay disabled, so a pass that needs them must enable them itself.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine

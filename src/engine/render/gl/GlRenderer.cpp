/*
 * Draws a frame of the scene through OpenGL ES. Render walks the active objects into item lists;
 * DrawScene turns these into vertices and indices in two shared CPU arrays, uploads them once and
 * draws sky, opaque surfaces, water and transparent items in that order, then the post effect, and
 * DrawUi finishes with the screen UI. Draw commands are ranges of the shared index array, so the
 * building has to end before the upload. Large opaque meshes and water have GPU buffers of their
 * own, cached by mesh address and dropped after long disuse. Init must succeed first, with the GL
 * context current from there to the destructor.
 */
#include "engine/render/gl/GlRenderer.h"

#include <stb_image_write.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyRenderer.h"
#include "engine/render/WaterLayout.h"
#include "engine/render/WaterSurface.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {

const std::string kMainTex = "_MainTex";
// A vertex carries its lighting choice in its normal: AppendMesh gives lit surfaces a unit normal,
// with kLit (straight up) as the fallback, while lines, quads, text and the sky carry the zero
// vector.
constexpr glm::vec3 kLit{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kUnlit{0.0f};

// Where the horizon (the level line far ahead) crosses the view, in normalised device y; -1
// when the camera looks so steeply that it is not in front.
float SkyHorizonNdcY(const glm::mat4& viewProj, const glm::vec3& forward) {
    // Looking straight up or down leaves almost no length once y is dropped, and normalising that
    // would divide by zero.
    glm::vec3 level(forward.x, 0.0f, forward.z);
    if (glm::length(level) < 1e-4f)
        return -1.0f;
    // With w = 0 this is a direction, a point infinitely far away: the camera's position drops out
    // and its rotation and projection alone decide the result.
    const glm::vec4 clip = viewProj * glm::vec4(glm::normalize(level), 0.0f);
    if (clip.w <= 1e-6f)
        return -1.0f;
    return clip.y / clip.w;
}
// Both the age at which an unused cache entry may go and the interval at which Render looks for
// such entries, so an entry goes between 601 and 1200 frames after its last use.
constexpr int64_t kEvictAfterFrames = 600;

// Describes the 12-float vertex: position at byte 0, normal at 12, texture coordinates at 24,
// colour at 32, stride 48. GL records this in the bound vertex array and captures the
// GL_ARRAY_BUFFER bound at the time, so the caller must bind both first.
void SetVertexLayout() {
    constexpr GLsizei stride = sizeof(float) * 12;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(float) * 3));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(float) * 6));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(float) * 8));
}

// The translation column. Line, particle and shadow items keep their reference point there and
// nothing else of use in the matrix.
glm::vec3 Position(const glm::mat4& m) {
    return glm::vec3(m[3]);
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (auto& [mesh, info] : meshes_) {
        if (info.vao)
            glDeleteVertexArrays(1, &info.vao);
        if (info.vbo)
            glDeleteBuffers(1, &info.vbo);
        if (info.ibo)
            glDeleteBuffers(1, &info.ibo);
    }
    if (streamVao_)
        glDeleteVertexArrays(1, &streamVao_);
    if (streamVbo_)
        glDeleteBuffers(1, &streamVbo_);
    if (streamIbo_)
        glDeleteBuffers(1, &streamIbo_);
}

// Stops at the first program or helper that fails, which leaves its reason in `error`. A font that
// does not load is no failure: the reason is kept for Render to log, and the UI list is given no
// font metrics.
bool GlRenderer::Init(const RendererConfig& config, std::string* error) {
    static_assert(sizeof(Vertex) == sizeof(float) * 12, "the vertex layout is 12 floats");
    config_ = config;
    passes_.SetEnabled(config.timePasses);
    uiLayer_.enabled = config.uiLayer;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    apiName_ = std::string(version ? version : "OpenGL ES") + " (" +
               (renderer ? renderer : "unknown") + ")";

    if (!textured_.Build("surface", glsl::kTexturedFragment, error) ||
        !plain_.Build("plain surface", glsl::kColorFragment, error) ||
        !clip_.Build("sky", glsl::kClipVertex, glsl::kColorFragment, error) ||
        !water_.Build("water", glsl::kWaterVertex, glsl::kFlatColorFragment, error) ||
        !post_.Init(error) || !ui_.Init(error) || !uiLayer_.Init(error))
        return false;
    // The order must match the order of wu_'s fields: all are plain locations, so a swapped pair
    // would compile and feed a value to the wrong uniform.
    wu_ = {water_.Uniform("uViewProj"),  water_.Uniform("uModel"),    water_.Uniform("uWave"),
           water_.Uniform("uFresColor"), water_.Uniform("uLightDir"), water_.Uniform("uCamPos"),
           water_.Uniform("uHorizon"),   water_.Uniform("uFog")};

    // 65,536 vertices and 196,608 indices to begin with, three indices to a vertex. DrawScene
    // enlarges either buffer when a frame outgrows it.
    streamVertexCapacity_ = 1 << 16;
    streamIndexCapacity_ = 3 << 16;
    glGenVertexArrays(1, &streamVao_);
    glBindVertexArray(streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVertexCapacity_ * sizeof(Vertex)),
                 nullptr, GL_DYNAMIC_DRAW);
    SetVertexLayout();
    glGenBuffers(1, &streamIbo_);
    // The element buffer binding is part of the vertex array's state, so this is done while
    // streamVao_ is bound; binding streamVao_ later brings the indices with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(streamIndexCapacity_ * sizeof(uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindVertexArray(0);

    textures_.Init(config.assetsRoot, config.moreAssetRoots);
    if (!config.fontPath.empty() && !font_.Load(config.fontPath, &fontError_))
        fontError_ += "; text labels are not drawn";
    uiList_.SetFont(font_.loaded() ? &font_.metrics() : nullptr);

    // The CPU arrays start as large as the GPU buffers. They are cleared and not freed between
    // frames, so a frame within these sizes allocates nothing here.
    vertices_.reserve(streamVertexCapacity_);
    indices_.reserve(streamIndexCapacity_);
    opaque_.reserve(1024);
    opaqueOwn_.reserve(256);
    transparent_.reserve(1024);
    waters_.reserve(8);
    waterColumns_.reserve(256);  // a grid has at most 250 rows
    canvases_.reserve(8);
    opaqueCommands_.reserve(256);
    transparentCommands_.reserve(512);
    meshes_.reserve(512);
    return true;
}

bool GlRenderer::SurfaceProgram::Build(const char* name, const char* fragment, std::string* error) {
    if (!program.Build(name, glsl::kSurfaceVertex, fragment, error))
        return false;
    viewProj = program.Uniform("uViewProj");
    model = program.Uniform("uModel");
    normalMat = program.Uniform("uNormalMat");
    tint = program.Uniform("uTint");
    lightDir = program.Uniform("uLightDir");
    camPos = program.Uniform("uCamPos");
    fogColor = program.Uniform("uFogColor");
    fog = program.Uniform("uFog");
    // glUniform1i writes to the program in use, hence Use() first. The sampler stays on unit 0
    // from here on, which is why DrawScene makes unit 0 active before textures are bound.
    program.Use();
    glUniform1i(program.Uniform("uTex"), 0);
    return true;
}

// Finds or makes the cache entry of a mesh and marks it as used in this frame. The key is an
// address, which a new mesh may inherit from a destroyed one, so the position array's address and
// both counts are compared besides the version. An edit that keeps the array and the counts is
// noticed by the version alone.
GlRenderer::MeshInfo& GlRenderer::Info(const Mesh& mesh) {
    MeshInfo& info = meshes_[&mesh];
    info.lastUsed = frameNumber_;
    const bool changed = info.version != mesh.version ||
                         info.data != static_cast<const void*>(mesh.positions.data()) ||
                         info.vertexCount != mesh.positions.size() ||
                         info.indexCount != mesh.indices.size();
    if (changed) {
        info.version = mesh.version;
        info.data = mesh.positions.data();
        info.vertexCount = mesh.positions.size();
        info.indexCount = mesh.indices.size();
        info.hasAlpha = false;
        // One vertex below full opacity is enough to send the whole mesh to the transparent list
        // in Collect. The limit forgives rounding but not a real step: 254/255 is 0.996 and counts
        // as translucent.
        for (const glm::vec4& c : mesh.colors)
            info.hasAlpha = info.hasAlpha || c.a < 0.999f;
        // Its own buffers, if any, are refreshed when it is next drawn from them.
        if (info.vbo) {
            glDeleteVertexArrays(1, &info.vao);
            glDeleteBuffers(1, &info.vbo);
            glDeleteBuffers(1, &info.ibo);
            // Upload takes a non-zero vao as proof that the buffers are up to date, so the names
            // must be zeroed together with the deletion or the stale mesh would stay.
            info.vao = info.vbo = info.ibo = 0;
        }
    }
    return info;
}

// Gives a mesh its own buffers once and returns at once afterwards, until Info drops them. False,
// with nothing created, for a mesh without vertices or indices. It overwrites vertices_ and leaves
// it empty, so it must not run between the building of the stream and its upload.
bool GlRenderer::Upload(MeshInfo& info, const Mesh& mesh, bool waterLayout) {
    if (info.vao)
        return true;
    const size_t n = mesh.positions.size();
    if (n == 0 || mesh.indices.empty())
        return false;
    // Built in the stream's CPU array, whose frame data is already on the GPU by now.
    vertices_.clear();
    if (waterLayout) {
        // Water fills the same 12 floats differently: the vertex's own position first, then the
        // positions of two further vertices, `next` in the normal's slot and `after` in the
        // colour's.
        const WaterLayout layout(mesh.indices, n);
        for (const WaterLayout::Vertex& v : layout.vertices())
            vertices_.push_back({mesh.positions[v.own], mesh.positions[v.next], glm::vec2(0.0f),
                                 glm::vec4(mesh.positions[v.after], 1.0f)});
        info.waterIndices = layout.indices();
        waterVisible_.reserve(info.waterIndices.size());
    } else {
        for (size_t i = 0; i < n; ++i) {
            // Attributes may be missing or too short: such a vertex points straight up, has
            // texture coordinates of zero and is white, and no array is read past its end.
            vertices_.push_back({mesh.positions[i],
                                 i < mesh.normals.size() ? mesh.normals[i] : kLit,
                                 i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f),
                                 i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f)});
        }
    }
    glGenVertexArrays(1, &info.vao);
    glBindVertexArray(info.vao);
    glGenBuffers(1, &info.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, info.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    SetVertexLayout();
    glGenBuffers(1, &info.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, info.ibo);
    if (waterLayout) {
        // Refilled every frame with the triangles in view.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(info.waterIndices.size() * sizeof(uint32_t)),
                     info.waterIndices.data(), GL_DYNAMIC_DRAW);
        // The full count, drawn when DrawWater does not pick out cells. The buffer's size is fixed
        // here too: glBufferSubData cannot enlarge it, so a later refill may hold at most this
        // many indices.
        info.drawCount = info.waterIndices.size();
    } else {
        // These indices stay 16 bits wide, so the draw call for such a mesh must say
        // GL_UNSIGNED_SHORT, whereas water and the stream use 32 bits.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        info.drawCount = mesh.indices.size();
    }
    // Unbound so that the next element buffer to be bound does not replace this mesh's own in its
    // vertex array.
    glBindVertexArray(0);
    vertices_.clear();
    return true;
}

void GlRenderer::EvictUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Strictly older: in the sweep at frame 1200 an entry last used at 599 goes and one used
        // at 600 stays.
        if (it->second.lastUsed < frameNumber_ - kEvictAfterFrames) {
            if (it->second.vao) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
            }
            // erase invalidates the iterator and returns the next one, so the loop advances by
            // itself only in the other branch.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Goes depth first, a parent's components before its children's. An inactive or destroyed child
// takes its whole subtree out of the frame. A canvas is only noted for the UI list, and nothing
// beneath it is collected. The components of the object first passed in, the scene root, are not
// collected either.
void GlRenderer::Walk(GameObject& object, Engine& engine) {
    for (size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.child(i);
        if (!child.activeSelf() || child.isDestroyed())
            continue;
        if (child.GetComponent<Canvas>()) {
            canvases_.push_back(&child);
            continue;
        }
        Collect(child, engine);
        Walk(child, engine);
    }
}

// Sorts an object's enabled components into the frame's lists. The items hold plain pointers to
// components and meshes, so neither may be destroyed before the frame is drawn.
void GlRenderer::Collect(GameObject& object, Engine& engine) {
    for (size_t k = 0; k < object.componentCount(); ++k) {
        const Component& c = object.component(k);
        if (!c.enabled())
            continue;
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(&c)) {
            const MeshFilter* filter = object.GetComponent<MeshFilter>();
            if (!filter || !filter->enabled() || !filter->mesh || filter->mesh->positions.empty())
                continue;
            const Mesh& mesh = *filter->mesh;
            // A mesh without a material is drawn with a white tint and the white texture, and that
            // texture is also what makes ProgramFor choose the plain program.
            const Material* mat = mr->sharedMaterial;
            Item item{
                Kind::Mesh,
                &c,
                &mesh,
                mat ? textures_.Get(mat->GetTexture(kMainTex), engine.log()) : textures_.white(),
                0.0f,
                mat ? mat->color : glm::vec4(1.0f),
                object.transform().localToWorld()};
            // A translucent tint or vertex puts the whole mesh among the sorted items. An opaque
            // one above kBatchVertexLimit vertices is drawn from its own buffers, which saves
            // transforming and copying it every frame. Without indices it goes to the stream
            // whatever its size, since Upload refuses it and AppendMesh can form its triangles.
            const MeshInfo& info = Info(mesh);
            if (item.tint.a < 0.999f || info.hasAlpha)
                transparent_.push_back(item);
            else if (mesh.positions.size() > kBatchVertexLimit && !mesh.indices.empty())
                opaqueOwn_.push_back(item);
            else
                opaque_.push_back(item);
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(&c)) {
            if (line->positionCount() < 2)
                continue;
            const Material* mat = line->sharedMaterial;
            glm::mat4 anchor(1.0f);
            // The depth sort needs one place for the whole line, so its middle point stands for
            // it: index 2 of 5 points.
            anchor[3] = glm::vec4(line->GetPosition(line->positionCount() / 2), 1.0f);
            transparent_.push_back(
                {Kind::Line, &c, nullptr,
                 mat ? textures_.Get(mat->GetTexture(kMainTex), engine.log()) : textures_.white(),
                 0.0f, mat ? mat->color : glm::vec4(1.0f), anchor});
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(&c)) {
            if (ps->particleCount() <= 0)
                continue;
            const Material* mat = ps->sharedMaterial;
            glm::mat4 anchor(1.0f);
            // This point serves twice: as the system's depth in the sort and, for locally
            // simulated particles, as the offset AppendParticles adds.
            anchor[3] = glm::vec4(object.transform().position(), 1.0f);
            transparent_.push_back(
                {Kind::Particles, &c, nullptr,
                 mat ? textures_.Get(mat->GetTexture(kMainTex), engine.log()) : textures_.white(),
                 0.0f, mat ? mat->color : glm::vec4(1.0f), anchor});
        } else if (const auto* label = dynamic_cast<const TextLabel*>(&c)) {
            if (label->text().empty() || !font_.loaded() || label->color.a <= 0.0f)
                continue;
            // The tint stays white because AppendText takes the colour from the label itself.
            transparent_.push_back({Kind::Text, &c, nullptr, font_.texture(), 0.0f, glm::vec4(1.0f),
                                    object.transform().localToWorld()});
        } else if (const auto* shadow = dynamic_cast<const BlobShadow*>(&c)) {
            if (shadow->opacity <= 0.0f || shadow->size <= 0.0f)
                continue;
            glm::mat4 anchor(1.0f);
            anchor[3] = glm::vec4(object.transform().position(), 1.0f);
            transparent_.push_back(
                {Kind::Shadow, &c, nullptr, textures_.disc(), 0.0f, glm::vec4(1.0f), anchor});
        } else if (const auto* cam = dynamic_cast<const Camera*>(&c)) {
            // The first enabled camera in walk order is the frame's and later ones are passed
            // over. A post effect counts only if it sits on that camera's object.
            if (frame_.camera)
                continue;
            frame_.camera = cam;
            const PostEffect* effect = object.GetComponent<PostEffect>();
            frame_.postEffect = effect && effect->enabled();
            const Transform& t = object.transform();
            const glm::quat rot = t.rotation();
            frame_.camPos = t.position();
            frame_.camRight = rot * glm::vec3(1, 0, 0);
            frame_.camUp = rot * glm::vec3(0, 1, 0);
            // The camera looks along its local +z axis. Both depth sorts project onto this vector,
            // so a larger value means farther ahead and a negative one behind.
            frame_.camForward = rot * glm::vec3(0, 0, 1);
        } else if (const auto* sky = dynamic_cast<const SkyRenderer*>(&c)) {
            // A sky without a material does not claim the place, so a later one that has a
            // material can still be used.
            if (!frame_.sky && sky->sharedMaterial)
                frame_.sky = sky->sharedMaterial;
        } else if (const auto* water = dynamic_cast<const WaterSurface*>(&c)) {
            waters_.push_back(water);
        }
    }
}

// Records what was appended since firstIndex as one draw, or as part of the last one if the
// texture is the same and the ranges touch: 0 to 36 followed by 36 to 60 becomes one draw of 60
// indices. The order of the items is kept, which blending depends on. An item that appended
// nothing, such as a line of no length, leaves no command.
void GlRenderer::PushCommand(std::vector<Command>& list, GLuint texture, uint32_t firstIndex) {
    const auto end = static_cast<uint32_t>(indices_.size());
    if (end == firstIndex)
        return;
    if (!list.empty() && list.back().texture == texture &&
        list.back().firstIndex + list.back().indexCount == firstIndex) {
        list.back().indexCount += end - firstIndex;
        return;
    }
    list.push_back({texture, firstIndex, end - firstIndex});
}

// Copies a mesh into the stream in world space with the tint multiplied into its colours. Objects
// with different transforms and tints can therefore share one draw with an identity model matrix.
void GlRenderer::AppendMesh(const Item& item, bool lit) {
    const Mesh& m = *item.mesh;
    const auto base = static_cast<uint32_t>(vertices_.size());
    const size_t n = m.positions.size();
    // The inverse transpose keeps normals at right angles to a surface scaled unevenly: under a
    // scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), which is then brought to unit
    // length.
    const glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(item.model));
    // Normals are used only if there is one for each vertex; otherwise the whole mesh gets the
    // upright one. Colours and texture coordinates fall back vertex by vertex instead.
    const bool normals = m.normals.size() >= n;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
        glm::vec3 normal = kUnlit;
        if (lit) {
            normal = normals ? normalMat * m.normals[i] : kLit;
            const float len = glm::length(normal);
            normal = len > 1e-6f ? normal / len : kLit;
        }
        vertices_.push_back({glm::vec3(item.model * glm::vec4(m.positions[i], 1.0f)), normal,
                             i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f), c * item.tint});
    }
    if (m.indices.empty()) {
        // Without indices each three vertices in a row form a triangle and a remainder is dropped:
        // 7 vertices give 2 triangles.
        for (size_t i = 0; i + 2 < n; i += 3) {
            for (size_t k = 0; k < 3; ++k)
                indices_.push_back(base + static_cast<uint32_t>(i + k));
        }
        return;
    }
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // Once base is added, an index beyond the mesh would reach into another item's vertices or
        // past the end of the buffer, so the whole triangle is left out.
        if (m.indices[i] >= n || m.indices[i + 1] >= n || m.indices[i + 2] >= n)
            continue;
        for (size_t k = 0; k < 3; ++k)
            indices_.push_back(base + m.indices[i + k]);
    }
}

// `right` and `up` are half extents, so the quad is twice as wide and high as they are long. uv0
// lands on its upper left corner and uv1 on the lower right.
void GlRenderer::AppendQuad(const glm::vec3& center, const glm::vec3& right, const glm::vec3& up,
                            const glm::vec4& color, const glm::vec2& uv0, const glm::vec2& uv1) {
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({center - right - up, kUnlit, {uv0.x, uv1.y}, color});
    vertices_.push_back({center + right - up, kUnlit, {uv1.x, uv1.y}, color});
    vertices_.push_back({center + right + up, kUnlit, {uv1.x, uv0.y}, color});
    vertices_.push_back({center - right + up, kUnlit, {uv0.x, uv0.y}, color});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + k);
}

// Builds a ribbon that faces the camera: two vertices for each point, moved half the width to
// either side, at right angles to both the line and the ray to the camera.
void GlRenderer::AppendLine(const Item& item) {
    const auto& line = static_cast<const LineRenderer&>(*item.component);
    const int n = line.positionCount();
    float total = 0.0f;
    for (int i = 1; i < n; ++i)
        total += glm::distance(line.GetPosition(i - 1), line.GetPosition(i));
    // Points that all coincide give a length of zero, by which u would be divided below.
    if (total <= 1e-6f)
        return;
    const float half = line.width * 0.5f;
    const auto base = static_cast<uint32_t>(vertices_.size());
    float along = 0.0f;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = line.GetPosition(i);
        if (i > 0)
            along += glm::distance(line.GetPosition(i - 1), p);
        // An inner point takes its direction from the chord between its two neighbours, which
        // evens out the bend; an end point uses the one neighbour it has.
        const glm::vec3 a = line.GetPosition(std::max(0, i - 1));
        const glm::vec3 b = line.GetPosition(std::min(n - 1, i + 1));
        glm::vec3 side = glm::cross(b - a, frame_.camPos - p);
        const float len = glm::length(side);
        // The cross product vanishes where the line runs straight at the camera or the neighbours
        // coincide; the camera's up vector then keeps the ribbon from dividing by zero.
        side = len > 1e-6f ? side / len : frame_.camUp;
        // Measured by distance and not by point number: points at 0, 1 and 4 along the line get 0,
        // 0.25 and 1, so the colour changes evenly over its length.
        const float u = along / total;
        const glm::vec4 color = glm::mix(line.startColor, line.endColor, u) * item.tint;
        vertices_.push_back({p - side * half, kUnlit, {u, 1.0f}, color});
        vertices_.push_back({p + side * half, kUnlit, {u, 0.0f}, color});
    }
    // Neighbouring segments share the two vertices of their common point: three points make 6
    // vertices, 2 segments and 12 indices.
    for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(n); ++i) {
        const uint32_t v = base + i * 2;
        for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u})
            indices_.push_back(v + k);
    }
}

void GlRenderer::AppendParticles(const Item& item) {
    const auto& ps = static_cast<const ParticleSystem&>(*item.component);
    // Local particles follow the object's position but not its rotation or scale. Within a system
    // they are drawn in array order; only whole systems take part in the depth sort.
    const glm::vec3 offset =
        ps.main.simulationSpace == ParticleSpace::Local ? Position(item.model) : glm::vec3(0.0f);
    const Particle* p = ps.particles();
    for (int i = 0; i < ps.particleCount(); ++i) {
        const float half = p[i].size * 0.5f;
        AppendQuad(p[i].position + offset, frame_.camRight * half, frame_.camUp * half,
                   p[i].color * item.tint, {0.0f, 0.0f}, {1.0f, 1.0f});
    }
}

void GlRenderer::AppendText(const Item& item) {
    const auto& label = static_cast<const TextLabel&>(*item.component);
    const std::string& text = label.text();
    // Layout is done in font pixels and scaled to the object's units at the end: with a pixel
    // height of 64 and a font size of 2, 32 pixels become 1 unit.
    const float scale = label.fontSize / font_.pixelHeight();
    const float width = font_.Measure(text);
    float startX = 0.0f;
    if (label.alignment == TextAlignment::Center)
        startX = -width * 0.5f;
    else if (label.alignment == TextAlignment::Right)
        startX = -width;
    // Digits sit centred on the object's origin.
    const float lift = font_.digitHeight() * 0.5f;
    // Text in the world stands over whatever the scene puts behind it, from the sea's dark
    // greens to the horizon's white glow, so it is drawn over a dark outline (eight offsets
    // round the glyphs) and a soft drop shadow, all fading with the text itself.
    constexpr float kRing = 0.04f, kDiag = 0.7071f * kRing, kDrop = 0.06f;
    // The order is the order of drawing: the drop shadow, the eight ring copies, then the text
    // itself. The passes below recognise the text by its last place, so a new offset has to go
    // before it. Ten passes mean that a label of four digits makes 40 quads.
    constexpr glm::vec2 kOffsets[] = {
        {kDrop, kDrop}, {kRing, 0.0f},   {-kRing, 0.0f},  {0.0f, kRing},    {0.0f, -kRing},
        {kDiag, kDiag}, {-kDiag, kDiag}, {kDiag, -kDiag}, {-kDiag, -kDiag}, {0.0f, 0.0f}};
    constexpr int kPasses = static_cast<int>(sizeof(kOffsets) / sizeof(kOffsets[0]));
    for (int pass = 0; pass < kPasses; ++pass) {
        const bool main = pass == kPasses - 1;
        const float alpha = pass == 0 ? 0.3f : 0.45f;
        const glm::vec4 color =
            main ? label.color : glm::vec4(0.0f, 0.0f, 0.0f, alpha * label.color.a);
        // The offsets are fractions of the font's pixel height, so the outline grows with the
        // text: 0.04 of 50 pixels is 2 pixels.
        const float shiftX = kOffsets[pass].x * font_.pixelHeight();
        const float shiftY = kOffsets[pass].y * font_.pixelHeight();
        // Each pass lays the string out again from zero, so the copies differ in nothing but their
        // shift and colour.
        float x = 0.0f;
        GlFontAtlas::Quad q{};
        for (char ch : text) {
            if (!font_.Glyph(static_cast<unsigned char>(ch), &x, &q) || q.x1 <= q.x0)
                continue;
            const float x0 = (startX + q.x0 + shiftX) * scale;
            const float x1 = (startX + q.x1 + shiftX) * scale;
            // Glyph y grows downwards and the object's y upwards, hence the minus signs; a
            // positive shiftY moves a copy down. A digit from -20 to 0 with a lift of 10 ends up
            // between 10 and -10 before scaling, centred on the origin.
            const float y0 = (-q.y0 - lift - shiftY) * scale;
            const float y1 = (-q.y1 - lift - shiftY) * scale;
            const auto base = static_cast<uint32_t>(vertices_.size());
            auto at = [&item](float lx, float ly) {
                return glm::vec3(item.model * glm::vec4(lx, ly, 0.0f, 1.0f));
            };
            vertices_.push_back({at(x0, y1), kUnlit, {q.s0, q.t1}, color});
            vertices_.push_back({at(x1, y1), kUnlit, {q.s1, q.t1}, color});
            vertices_.push_back({at(x1, y0), kUnlit, {q.s1, q.t0}, color});
            vertices_.push_back({at(x0, y0), kUnlit, {q.s0, q.t0}, color});
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                indices_.push_back(base + k);
        }
    }
}

void GlRenderer::AppendShadow(const Item& item) {
    const auto& shadow = static_cast<const BlobShadow&>(*item.component);
    const glm::vec3 p = Position(item.model);
    // An object more than 0.25 below the ground gets no shadow, since the quad is placed at ground
    // level whatever the object's own height.
    if (p.y < kGroundY - 0.25f)
        return;
    // The quad lies flat, 0.02 above the ground so that the two do not fight over the same depth.
    // An opacity of 1 gives an alpha of 0.5, and higher values make it no darker.
    const float half = shadow.baseSize * shadow.size * 0.5f;
    AppendQuad({p.x, kGroundY + 0.02f, p.z}, {half, 0.0f, 0.0f}, {0.0f, 0.0f, half},
               {0.0f, 0.0f, 0.0f, 0.5f * std::min(shadow.opacity, 1.0f)}, {0.0f, 0.0f},
               {1.0f, 1.0f});
}

void GlRenderer::BuildOpaque() {
    // Depth is measured along the view direction, not as straight distance, and from the object's
    // origin, not its nearest point.
    for (Item& item : opaque_)
        item.depth = glm::dot(Position(item.model) - frame_.camPos, frame_.camForward);
    // By texture to merge draws, near first within one so hidden pixels are rejected early.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        return a.texture != b.texture ? a.texture < b.texture : a.depth < b.depth;
    });
    for (const Item& item : opaque_) {
        const auto first = static_cast<uint32_t>(indices_.size());
        // Items of one texture now follow one another in the index array, so PushCommand can join
        // them into a single draw.
        AppendMesh(item, true);
        PushCommand(opaqueCommands_, item.texture, first);
    }
}

void GlRenderer::BuildTransparent() {
    for (Item& item : transparent_)
        item.depth = glm::dot(Position(item.model) - frame_.camPos, frame_.camForward);
    // Shadows lie on the ground under everything else; the rest goes far to near.
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        const bool sa = a.kind == Kind::Shadow, sb = b.kind == Kind::Shadow;
        if (sa != sb)
            return sa;
        // The comparison must stay strict: std::sort has undefined behaviour if two items of equal
        // depth each come before the other.
        return a.depth > b.depth;
    });
    for (const Item& item : transparent_) {
        const auto first = static_cast<uint32_t>(indices_.size());
        switch (item.kind) {
            case Kind::Mesh:
                AppendMesh(item, true);
                break;
            case Kind::Line:
                AppendLine(item);
                break;
            case Kind::Particles:
                AppendParticles(item);
                break;
            case Kind::Text:
                AppendText(item);
                break;
            case Kind::Shadow:
                AppendShadow(item);
                break;
        }
        // Only neighbours in the sorted order can be joined. Grouping by texture as the opaque
        // items do would blend near things before far ones.
        PushCommand(transparentCommands_, item.texture, first);
    }
}

// Appends the sky to the shared arrays as a range of its own, outside both command lists, because
// DrawSky draws it with another program and before everything else.
void GlRenderer::BuildSky() {
    skyFirst_ = static_cast<uint32_t>(indices_.size());
    // Zeroed before the early return, or DrawSky would draw last frame's range when the sky is
    // gone.
    skyCount_ = 0;
    if (!frame_.sky)
        return;
    const glm::vec4 bottom = frame_.sky->GetColor("_Color1");
    const glm::vec4 top = frame_.sky->GetColor("_Color2");
    // Held above zero because pow(0, 0) is 1, which would give the horizon the top colour.
    const float exponent = std::max(frame_.sky->GetFloat("_Exponent", 1.0f), 0.01f);
    // The gradient runs from the horizon (the bottom colour) to the top of the view, so the
    // sky above the sea shows all of it; below the horizon it stays the bottom colour.
    const float horizon =
        std::clamp(SkyHorizonNdcY(frame_.viewProj, frame_.camForward), -1.0f, 0.95f);
    // Bands across the view above the horizon, coloured per vertex: a curve of the exponent,
    // no per-pixel work. Below it the sky is the flat bottom colour, which the viewport is
    // cleared to: drawing it as well would cost a pass over pixels the sea mostly covers.
    constexpr int kBands = 16;
    const auto base = static_cast<uint32_t>(vertices_.size());
    frame_.skyFloor = glm::vec3(bottom);
    for (int i = 0; i <= kBands; ++i) {
        const float t = static_cast<float>(i) / kBands;
        // With an exponent of 2, the row halfway up has a quarter of the top colour; an exponent
        // below 1 brings the top colour lower down.
        glm::vec4 c = glm::mix(bottom, top, std::pow(t, exponent));
        c.a = 1.0f;
        // The rows divide the space between the horizon and the top edge: with the horizon at 0.2,
        // row 8 of 16 lies at 0.6. The horizon is capped at 0.95, so the bands keep some height
        // even when it is above the view, and a horizon below the view counts as the bottom edge.
        const float y = horizon + t * (1.0f - horizon);
        vertices_.push_back({{-1.0f, y, 1.0f}, kUnlit, {0.0f, t}, c});
        vertices_.push_back({{1.0f, y, 1.0f}, kUnlit, {1.0f, t}, c});
    }
    for (uint32_t i = 0; i < kBands; ++i) {
        const uint32_t v = base + i * 2;
        for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u})
            indices_.push_back(v + k);
    }
    skyCount_ = static_cast<uint32_t>(indices_.size()) - skyFirst_;
}

// Uniforms belong to a program, so DrawScene calls this for both surface programs each frame.
// Model matrix, normal matrix and tint get neutral values because the stream's vertices are
// already in world space and tinted.
void GlRenderer::SetSurfaceUniforms(SurfaceProgram& p) {
    p.program.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
    // lightDirection may have any length but zero, which cannot be normalised.
    const glm::vec3 light = glm::normalize(lightDirection);
    glUniform3f(p.lightDir, light.x, light.y, light.z);
    glUniform3f(p.camPos, frame_.camPos.x, frame_.camPos.y, frame_.camPos.z);
    glUniform3f(p.fogColor, frame_.horizon.x, frame_.horizon.y, frame_.horizon.z);
    glUniform3f(p.fog, fogStart, fogEnd, frame_.sky ? fogStrength : 0.0f);
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(identity));
    const glm::mat3 identity3(1.0f);
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(identity3));
    glUniform4f(p.tint, 1.0f, 1.0f, 1.0f, 1.0f);
}

// Picks the plain program for the white texture and the textured one otherwise, and switches only
// on a change. bound_ has to name the program really in use: code that calls Use() elsewhere must
// reset it, or the next draw would run with the wrong program.
GlRenderer::SurfaceProgram& GlRenderer::ProgramFor(GLuint texture) {
    SurfaceProgram& p = texture == textures_.white() ? plain_ : textured_;
    if (bound_ != &p) {
        p.program.Use();
        bound_ = &p;
    }
    return p;
}

// Draws ranges of the uploaded stream in list order. Depth test, blending and culling are whatever
// the caller has set, which lets opaque and transparent commands share this.
void GlRenderer::DrawStream(const std::vector<Command>& list) {
    if (list.empty())
        return;
    glBindVertexArray(streamVao_);
    for (const Command& cmd : list) {
        ProgramFor(cmd.texture);
        glBindTexture(GL_TEXTURE_2D, cmd.texture);
        // The offset into the element buffer is in bytes: a command starting at index 300 begins
        // at byte 1200.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(cmd.firstIndex * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(cmd.indexCount / 3);
    }
}

void GlRenderer::DrawWater(Engine& engine) {
    if (waters_.empty())
        return;
    water_.Use();
    glUniformMatrix4fv(wu_.viewProj, 1, GL_FALSE, glm::value_ptr(frame_.viewProj));
    const glm::vec3 light = glm::normalize(lightDirection);
    glUniform3f(wu_.lightDir, light.x, light.y, light.z);
    glUniform3f(wu_.camPos, frame_.camPos.x, frame_.camPos.y, frame_.camPos.z);
    glUniform3f(wu_.horizon, frame_.horizon.x, frame_.horizon.y, frame_.horizon.z);
    glUniform3f(wu_.fog, fogStart, fogEnd, frame_.sky ? fogStrength : 0.0f);
    const double t = engine.time().unscaledTime;
    for (const WaterSurface* w : waters_) {
        MeshInfo& info = Info(w->mesh());
        if (!Upload(info, w->mesh(), true))
            continue;
        glm::mat4 model = w->transform().localToWorld();
        if (w->followCamera) {
            const float cell = w->cellSizeX() * w->transform().lossyScale().x;
            if (cell > 1e-4f) {
                // The grid follows the camera along x in whole cells, so its vertices keep falling
                // on the same world positions and the surface does not appear to slide: with cells
                // of 2 units and the camera 7.3 away, the shift is 8.
                const float shift = std::round((frame_.camPos.x - model[3].x) / cell) * cell;
                model = glm::translate(glm::mat4(1.0f), glm::vec3(shift, 0.0f, 0.0f)) * model;
            }
        }
        // Turns a wave length into radians per unit, so 4 units give about 1.57. A length near
        // zero gives 0 instead of a division by zero.
        const float k = w->waveLength > 1e-3f ? 6.2831853f / w->waveLength : 0.0f;
        // Worked out in double and wrapped after 1000 whole periods before it becomes a float. The
        // wrap falls on a full turn, so the wave does not jump, and the phase stays precise after
        // hours of running: 1000.25 periods become 0.25.
        const float phase =
            static_cast<float>(std::fmod(t * w->waveSpeed, 1000.0) * 6.283185307179586);
        glUniformMatrix4fv(wu_.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4f(wu_.wave, w->waveHeight, k, phase, 0.0f);
        const glm::vec4 fres =
            w->sharedMaterial ? w->sharedMaterial->GetColor("_FresColor") : glm::vec4(0.2f);
        glUniform4f(wu_.fres, fres.r, fres.g, fres.b, fres.a);
        glBindVertexArray(info.vao);
        // Most of the grid lies outside a view: only the cells that may show are drawn, which
        // spares a software rasteriser their vertices and triangle setup.
        size_t count = info.drawCount;
        const glm::ivec2 cells = w->meshCells();
        const size_t perRow = static_cast<size_t>(cells.x) * 6;
        // Picking out cells relies on six indices per cell, stored row by row: 10 by 4 cells make
        // 240, 60 to a row. If the total does not fit, the whole mesh is drawn.
        if (info.waterIndices.size() == perRow * static_cast<size_t>(cells.y)) {
            w->CellsInView(frame_.viewProj * model,
                           frame_.viewProj * glm::vec4(0.0f, w->waveHeight, 0.0f, 0.0f),
                           waterColumns_);
            waterVisible_.clear();
            for (size_t z = 0; z < waterColumns_.size(); ++z) {
                // c.x is the first column to draw in row z and c.y is one past the last. In a grid
                // 10 cells wide, row 2 with columns 3 to 7 starts at index 2 * 60 + 18 = 138 and
                // copies 24 indices.
                const glm::ivec2 c = waterColumns_[z];
                const auto first =
                    info.waterIndices.begin() + static_cast<std::ptrdiff_t>(z * perRow + c.x * 6u);
                waterVisible_.insert(waterVisible_.end(), first, first + (c.y - c.x) * 6);
            }
            count = waterVisible_.size();
            // Goes to the element buffer that came with info.vao, bound above. Surfaces that share
            // a mesh also share this buffer, so the refill and the draw must stay together for
            // each surface.
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                            static_cast<GLsizeiptr>(count * sizeof(uint32_t)),
                            waterVisible_.data());
        }
        if (count > 0)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(count / 3);
    }
}

void GlRenderer::DrawSky() {
    if (skyCount_ == 0)
        return;
    clip_.Use();
    // clip_ was put in use without ProgramFor, so the remembered program no longer holds.
    bound_ = nullptr;
    glBindVertexArray(streamVao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(skyCount_), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(skyFirst_ * sizeof(uint32_t)));
    ++stats_.drawCalls;
}

// Runs one frame: reset the lists, walk the scene, clear the target, build the UI list, then draw
// the scene and the UI over it. Without a camera only the black clear and the UI remain.
void GlRenderer::Render(Engine& engine, const Viewport& viewport) {
    ++frameNumber_;
    lastViewport_ = viewport;
    stats_ = {};
    passes_.Begin();
    // Init has no log to write to, so the font's error waits until the first frame and is reported
    // once.
    if (!fontError_.empty() && !fontErrorReported_) {
        engine.log().Warning("{}", fontError_);
        fontErrorReported_ = true;
    }
    frame_ = Frame{};
    opaque_.clear();
    opaqueOwn_.clear();
    transparent_.clear();
    waters_.clear();
    canvases_.clear();
    vertices_.clear();
    indices_.clear();
    opaqueCommands_.clear();
    transparentCommands_.clear();
    Walk(engine.sceneRoot(), engine);
    // Comes after the walk, so meshes just collected already carry this frame's number and cannot
    // be dropped.
    if (frameNumber_ % kEvictAfterFrames == 0)
        EvictUnused();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, viewport.targetWidth, viewport.targetHeight);
    // glClear obeys the depth mask and the scissor box. A mask left off would keep the last
    // frame's depths, and a scissor left on would spare part of the target.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The bars around a picture that does not fill the target are black; the scene clears
    // its own viewport.
    const bool whole = viewport.x == 0 && viewport.y == 0 &&
                       viewport.width == viewport.targetWidth &&
                       viewport.height == viewport.targetHeight;
    // The colour clear is left out only when DrawScene is sure to clear the same pixels: the
    // picture fills the target and there is a camera.
    glClear(GL_DEPTH_BUFFER_BIT | (whole && frame_.camera ? 0 : GL_COLOR_BUFFER_BIT));
    // The screen UI's list comes first: its bottom fill may be folded into the post effect.
    uiList_.Clear();
    for (const GameObject* canvas : canvases_)
        uiList_.AddCanvas(*canvas, viewport.width, viewport.height, engine.device().safeInsets);
    // How many quads at the front of the UI list are already in the picture: 0, or 1 once
    // DrawScene has folded the fill into the post effect. DrawUi starts after them.
    uiFolded_ = 0;
    if (frame_.camera)
        DrawScene(engine, viewport);
    else
        passes_.Mark(GlPassTimer::kWalk);
    DrawUi(engine, viewport);
    passes_.Mark(GlPassTimer::kUi);
}

// Gives averages per frame as one JSON member without outer braces, for the caller to place in an
// object: 30 redrawn in 120 frames reads 0.250. Empty while the layer is off or has counted no
// frame, which also avoids dividing by zero.
std::string GlRenderer::uiLayerJson() const {
    const GlUiLayer::Counters& c = uiLayer_.counters();
    if (!uiLayer_.enabled || c.frames == 0)
        return {};
    const double n = static_cast<double>(c.frames);
    return fmt::format(
        "\"uiLayer\":{{\"direct\":{:.3f},\"redrawn\":{:.3f},\"redrawnArea\":{:.4f}}}",
        static_cast<double>(c.direct) / n, static_cast<double>(c.redrawn) / n, c.redrawnArea / n);
}

const glm::vec4* GlRenderer::CoverFill() const {
    // A panel's background: a flat fill over the whole picture, drawn before anything else of
    // the screen UI. Not while a copy of the camera's image is due, which must not include it.
    if (captureWidth_ > 0)
        return nullptr;
    // Null without such a fill. The pointer is used at once by DrawScene, before Render next
    // clears the list.
    const UiQuad* fill = uiList_.ScreenFill();
    return fill ? &fill->color : nullptr;
}

// Draws the UI list from the first quad not yet in the picture. A full-screen fill is quad 0, and
// it is either folded in already or drawn here by itself; in both cases the layer starts at quad
// 1, so the fill is not blended twice.
void GlRenderer::DrawUi(Engine& engine, const Viewport& viewport) {
    const size_t end = uiList_.quads().size();
    size_t first = uiFolded_;
    if (first == 0 && uiList_.ScreenFill()) {
        // A panel's background over the whole picture is one cheap pass of its own; in the
        // layer it would make every cell of it one to blend.
        GlUiRenderer::Target direct;
        direct.x = viewport.x;
        direct.y = viewport.y;
        direct.clip = {0, 0, viewport.width, viewport.height};
        ui_.Draw(uiList_, 0, 1, viewport, direct, font_.texture(), textures_, engine.log(), stats_);
        first = 1;
    }
    uiLayer_.Draw(ui_, uiList_, first, end, viewport, font_.texture(), textures_, engine.log(),
                  stats_);
    bound_ = nullptr;
}

// Needs frame_.camera and a viewport height above zero. The matrix and the horizon colour come
// first because the build steps and the uniforms read them.
void GlRenderer::DrawScene(Engine& engine, const Viewport& viewport) {
    const Camera& cam = *frame_.camera;
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    frame_.viewProj = cam.Projection(aspect) * Camera::View(cam.transform());
    frame_.horizon =
        frame_.sky ? glm::vec3(frame_.sky->GetColor("_Color1")) : glm::vec3(cam.clearColor);
    // The screen shows nothing outside 0 to 1, so the colour that distant surfaces fade to is kept
    // in the same range.
    frame_.horizon = glm::clamp(frame_.horizon, glm::vec3(0.0f), glm::vec3(1.0f));

    BuildOpaque();
    BuildTransparent();
    BuildSky();
    stats_.batchedObjects = static_cast<int>(opaque_.size() + transparent_.size());
    if (vertices_.size() > streamVertexCapacity_) {
        // Takes the vector's capacity and not its size: the GPU buffer then grows as seldom as the
        // vector does, even if a scene gains a few vertices every frame.
        streamVertexCapacity_ = vertices_.capacity();
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(streamVertexCapacity_ * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    // Bound before any element buffer below, because that binding is stored in the current vertex
    // array. With another one bound, the stream's indices would be attached to it.
    glBindVertexArray(streamVao_);
    if (indices_.size() > streamIndexCapacity_) {
        streamIndexCapacity_ = indices_.capacity();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(streamIndexCapacity_ * sizeof(uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (!vertices_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                        vertices_.data());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                        indices_.data());
    }
    passes_.Mark(GlPassTimer::kWalk);

    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // glClear ignores the viewport, so the scissor box is what keeps the bars around the picture
    // black.
    glEnable(GL_SCISSOR_TEST);
    // The whole viewport is cleared, the sky's part too: the rasteriser clears whole tiles
    // cheaply, where a part of the picture would cost a drawn pass.
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    const glm::vec3 clear = frame_.sky ? frame_.skyFloor : glm::vec3(cam.clearColor);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    passes_.Mark(GlPassTimer::kClear);

    // The sky goes first, without the depth test: it then costs only its colour writes, and
    // what stands in front of it above the horizon (pillars, the cube) is drawn over it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    DrawSky();
    passes_.Mark(GlPassTimer::kSky);

    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Front faces must run counter-clockwise on screen, or opaque meshes show their insides.
    if (cullBackFaces) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    }
    SetSurfaceUniforms(textured_);
    SetSurfaceUniforms(plain_);
    // The call just above left plain_ in use, and bound_ has to agree with that.
    bound_ = &plain_;
    for (const Item& item : opaqueOwn_) {
        MeshInfo& info = Info(*item.mesh);
        if (!Upload(info, *item.mesh, false))
            continue;
        // Must come before the uniforms below: they are written to the program in use, and the
        // locations in p are valid for that program only.
        SurfaceProgram& p = ProgramFor(item.texture);
        glBindVertexArray(info.vao);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        const glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(item.model));
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
        glUniform4f(p.tint, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
        glBindTexture(GL_TEXTURE_2D, item.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(info.drawCount), GL_UNSIGNED_SHORT,
                       nullptr);
        // Back to the stream's values for the batched draws.
        const glm::mat4 identity(1.0f);
        const glm::mat3 identity3(1.0f);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(identity3));
        glUniform4f(p.tint, 1.0f, 1.0f, 1.0f, 1.0f);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(info.drawCount / 3);
    }
    DrawStream(opaqueCommands_);
    passes_.Mark(GlPassTimer::kOpaque);
    // Culling stays off from here on, so water and transparent surfaces show both sides.
    glDisable(GL_CULL_FACE);
    // Water does not blend and still writes depth. After the opaque surfaces, its hidden pixels
    // are rejected by the depth test; before the transparent items, it can hide those that lie
    // beneath it.
    DrawWater(engine);
    passes_.Mark(GlPassTimer::kWater);
    bound_ = nullptr;

    glDepthFunc(GL_LEQUAL);
    // Transparent items are tested against the depth but do not write it, so a near one cannot cut
    // holes in another drawn later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The second pair leaves the target's alpha alone. Blended like the colours, an alpha of 0.5
    // over 1 would lower it to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    DrawStream(transparentCommands_);
    glDisable(GL_BLEND);
    // The state is put back for what follows; the post effect and the UI are drawn with no depth
    // test.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    passes_.Mark(GlPassTimer::kTransparent);

    stats_.postEffect = frame_.postEffect;
    if (frame_.postEffect) {
        const glm::vec4* cover = CoverFill();
        post_.Apply(viewport, cover);
        // Set only when the effect has really taken the fill in. Without a post effect it stays 0
        // and DrawUi draws the fill itself.
        uiFolded_ = cover ? 1 : 0;
    }
    passes_.Mark(GlPassTimer::kPost);
    // The camera's image is complete here: an asked-for copy takes it before anything drawn
    // on the screen over it.
    if (captureWidth_ > 0) {
        capture_.Request(viewport, captureWidth_, captureHeight_,
                         static_cast<uint64_t>(frameNumber_));
        // Reset only now, because CoverFill reads captureWidth_ earlier in the frame to keep the
        // panel out of the copy. One request gives one copy; it waits through frames that have no
        // camera.
        captureWidth_ = captureHeight_ = 0;
    }
}

// Draws neither scene nor UI: black over the whole target and dark grey in the viewport. The frame
// number stands still, so cached meshes do not age, and the viewport is noted so that
// SaveScreenshot works afterwards.
void GlRenderer::RenderBare(const Viewport& viewport) {
    lastViewport_ = viewport;
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, viewport.targetWidth, viewport.targetHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glClearColor(0.2f, 0.2f, 0.22f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Writes the whole target, bars included, at the size of the last frame drawn. It reads the
// window's framebuffer, whose content is not guaranteed after the buffers are swapped, and waits
// for the GPU to finish.
bool GlRenderer::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    const int w = lastViewport_.targetWidth, h = lastViewport_.targetHeight;
    if (w <= 0 || h <= 0) {
        *error = "nothing was drawn yet";
        return false;
    }
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Rows come bottom first; PNG wants the top first.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        // Row 0 of the file comes from the last row read: h - 1 = 99 in a picture 100 rows high.
        // Alpha is dropped on the way, four bytes becoming three.
        const unsigned char* src = &rgba[static_cast<size_t>((h - 1 - y) * w) * 4];
        unsigned char* dst = &rgb[static_cast<size_t>(y * w) * 3];
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    if (!stbi_write_png(file.string().c_str(), w, h, 3, rgb.data(), w * 3)) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Only notes the size; DrawScene makes the copy at the end of the next frame that has a camera. A
// second request before then replaces the first, and one with a size of zero or less is refused
// and changes nothing.
bool GlRenderer::RequestCapture(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    captureWidth_ = width;
    captureHeight_ = height;
    return true;
}

// The frame number comes from the same counter that DrawScene passed to Request, so the two can be
// compared.
const uint8_t* GlRenderer::TakeCapture(int* width, int* height) {
    return capture_.Take(static_cast<uint64_t>(frameNumber_), width, height);
}

void GlRenderer::SetDynamicTexture(const std::string& name, const uint8_t* rgba, int width,
                                   int height, uint64_t serial) {
    textures_.SetDynamic(name, width, height, rgba, serial);
}

}  // namespace engine

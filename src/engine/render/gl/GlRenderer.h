// GlRenderer: the OpenGL ES 3.0 renderer. Each frame it walks the active scene once and draws
// it from the first active camera (looking along its object's +z, y up, x right; a
// left-handed view with a perspective of the camera's vertical field of view):
//   the sky gradient above the horizon (first and without the depth test; below the
//   horizon the viewport is cleared to the sky's bottom colour), opaque meshes (lit per face
//   from their normals, vertex colours x material colour x "_MainTex", fading toward the
//   sky's bottom colour with distance), the water, then blob shadows, transparent meshes, line
//   ribbons, particles and text labels, blended back to front; and the post effect when the
//   camera's is enabled, which also takes a panel's full-screen background fill when the screen UI
//   starts with one.
// Screen-space canvases (objects with a Canvas) are not part of the world: each frame they are
// turned into a UiDrawList and drawn over everything by GlUiRenderer, also without a camera.
// Small meshes are batched: their vertices are moved into one stream buffer on the CPU, so
// the row's bricks, the wall's blocks and the coins cost a few draw calls. Larger meshes keep
// GPU buffers that are uploaded again only when the mesh's version changes. Every buffer is
// reserved once; a frame in steady play allocates nothing.
#pragma once

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/render/gl/GlFontAtlas.h"
#include "engine/render/gl/GlFrameCapture.h"
#include "engine/render/gl/GlPassTimer.h"
#include "engine/render/gl/GlPostEffect.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlUiLayer.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class LineRenderer;
class Material;
class ParticleSystem;
class SkyRenderer;
class TextLabel;
class WaterSurface;
class BlobShadow;
struct Mesh;

class GlRenderer : public Renderer {
  public:
    // Blob shadows lie on the top of the row, the plane the cube rests on.
    static constexpr float kGroundY = 0.0f;
    // Meshes up to this many vertices are batched.
    static constexpr size_t kBatchVertexLimit = 512;

    GlRenderer();
    ~GlRenderer() override;

    bool Init(const RendererConfig& config, std::string* error) override;
    void Render(Engine& engine, const Viewport& viewport) override;
    void RenderBare(const Viewport& viewport) override;
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error) override;
    const RenderStats& stats() const override { return stats_; }
    std::string apiName() const override { return apiName_; }
    std::string passTimesJson() const override {
        return passes_.enabled() ? passes_.Json() : std::string();
    }
    void ResetPassTimes() override {
        passes_.Reset();
        uiLayer_.ResetCounters();
    }
    std::string uiLayerJson() const override;
    bool RequestCapture(int width, int height) override;
    const uint8_t* TakeCapture(int* width, int* height) override;
    void SetDynamicTexture(const std::string& name, const uint8_t* rgba, int width, int height,
                           uint64_t serial) override;

    // Light, fog and culling; tuned for the game's flat look.
    glm::vec3 lightDirection{-0.3f, 1.0f, -0.45f};
    float fogStart = 26.0f;
    float fogEnd = 110.0f;
    float fogStrength = 0.55f;
    // Opaque meshes wind clockwise seen from outside (tests/support/MeshWinding.h checks the
    // generated ones), so their back faces are skipped.
    bool cullBackFaces = true;

  private:
    struct Vertex {
        glm::vec3 pos;
        glm::vec3 normal;  // zero: unlit
        glm::vec2 uv;
        glm::vec4 color;
    };
    enum class Kind { Mesh, Line, Particles, Text, Shadow };
    struct Item {
        Kind kind;
        const Component* component;
        const Mesh* mesh;
        GLuint texture;
        float depth;  // along the view direction
        glm::vec4 tint;
        glm::mat4 model;
    };
    struct Command {
        GLuint texture;
        uint32_t firstIndex;
        uint32_t indexCount;
    };
    struct MeshInfo {
        uint32_t version = 0;
        const void* data = nullptr;
        size_t vertexCount = 0;
        size_t indexCount = 0;
        bool hasAlpha = false;
        GLuint vao = 0, vbo = 0, ibo = 0;    // only for meshes drawn from their own buffers
        size_t drawCount = 0;                // indices (32-bit ones for the water layout)
        std::vector<uint32_t> waterIndices;  // the water layout's, all of them
        int64_t lastUsed = 0;
    };
    struct Frame {
        const Camera* camera = nullptr;
        bool postEffect = false;
        const Material* sky = nullptr;
        glm::vec3 camPos{0.0f};
        glm::vec3 camRight{1, 0, 0}, camUp{0, 1, 0}, camForward{0, 0, 1};
        glm::mat4 viewProj{1.0f};
        glm::vec3 horizon{0.8f};
        glm::vec3 skyFloor{0.0f};  // the sky's colour below the horizon
    };

    struct SurfaceProgram {
        GlProgram program;
        GLint viewProj = -1, model = -1, normalMat = -1, tint = -1, lightDir = -1, camPos = -1,
              fogColor = -1, fog = -1;
        bool Build(const char* name, const char* fragment, std::string* error);
    };

    void Walk(GameObject& object, Engine& engine);
    void Collect(GameObject& object, Engine& engine);
    MeshInfo& Info(const Mesh& mesh);
    // The mesh's own GPU buffers; for the water in a WaterLayout, each vertex carrying the
    // other two corners of a triangle (see the water program).
    bool Upload(MeshInfo& info, const Mesh& mesh, bool waterLayout);
    void EvictUnused();

    void BuildOpaque();
    void BuildTransparent();
    void BuildSky();
    void AppendMesh(const Item& item, bool lit);
    void AppendLine(const Item& item);
    void AppendParticles(const Item& item);
    void AppendText(const Item& item);
    void AppendShadow(const Item& item);
    void AppendQuad(const glm::vec3& center, const glm::vec3& right, const glm::vec3& up,
                    const glm::vec4& color, const glm::vec2& uv0, const glm::vec2& uv1);
    void PushCommand(std::vector<Command>& list, GLuint texture, uint32_t firstIndex);

    void DrawScene(Engine& engine, const Viewport& viewport);
    void DrawStream(const std::vector<Command>& list);
    void DrawWater(Engine& engine);
    void DrawSky();
    void DrawUi(Engine& engine, const Viewport& viewport);
    const glm::vec4* CoverFill() const;
    void SetSurfaceUniforms(SurfaceProgram& p);
    SurfaceProgram& ProgramFor(GLuint texture);

    RendererConfig config_;
    std::string apiName_;
    RenderStats stats_;
    SurfaceProgram textured_, plain_;
    GlProgram clip_, water_;
    SurfaceProgram* bound_ = nullptr;
    uint32_t skyFirst_ = 0, skyCount_ = 0;
    struct {
        GLint viewProj, model, wave, fres, lightDir, camPos, horizon, fog;
    } wu_{};
    GlTextureCache textures_;
    GlFrameCapture capture_;
    int captureWidth_ = 0, captureHeight_ = 0;  // a copy asked for the next frame
    GlFontAtlas font_;
    std::string fontError_;
    bool fontErrorReported_ = false;
    GlPostEffect post_;
    GlPassTimer passes_;
    GLuint streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
    size_t streamVertexCapacity_ = 0, streamIndexCapacity_ = 0;

    Frame frame_;
    std::vector<Item> opaque_;
    std::vector<Item> opaqueOwn_;  // large meshes with their own buffers
    std::vector<Item> transparent_;
    std::vector<const WaterSurface*> waters_;
    std::vector<const GameObject*> canvases_;
    UiDrawList uiList_;
    size_t uiFolded_ = 0;  // quads of the list the post effect already drew
    GlUiRenderer ui_;
    GlUiLayer uiLayer_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<uint32_t> waterVisible_;    // the water's triangles in view this frame
    std::vector<glm::ivec2> waterColumns_;  // and its cells in view, row by row
    std::vector<Command> opaqueCommands_;
    std::vector<Command> transparentCommands_;
    std::unordered_map<const Mesh*, MeshInfo> meshes_;
    int64_t frameNumber_ = 0;
    Log* log_ = nullptr;
    Viewport lastViewport_;
};

}  // namespace engine

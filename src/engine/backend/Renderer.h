// Renderer: draws one frame of the engine's scene from its active camera into a viewport of
// the window, and reads the frame back. Implementations own their GPU objects; a frame in
// steady play allocates nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct RendererConfig {
    std::filesystem::path assetsRoot = "assets";  // textures resolve under it
    // Further folders searched after it, in order (images generated at build time).
    std::vector<std::filesystem::path> moreAssetRoots;
    std::filesystem::path fontPath;  // a TrueType font for text labels
    // Finish the GPU's work after each pass and count the thread's CPU time per pass (see
    // GlPassTimer): a diagnostic that slows the frame a little.
    bool timePasses = false;
    // Keep the screen UI in a layer of its own and draw again only what changed (GlUiLayer);
    // off draws every quad every frame, the picture it is checked against.
    bool uiLayer = true;
};

// Where the game's picture goes inside the window, in pixels from the bottom left.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int targetWidth = 0;  // the whole drawable area
    int targetHeight = 0;

    // The picture fills the whole target of w x h pixels.
    static Viewport Whole(int w, int h) {
        Viewport v;
        v.width = v.targetWidth = w > 0 ? w : 1;
        v.height = v.targetHeight = h > 0 ? h : 1;
        return v;
    }
};

struct RenderStats {
    int drawCalls = 0;
    int batchedObjects = 0;
    int triangles = 0;
    bool postEffect = false;  // the camera's effect was drawn
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual bool Init(const RendererConfig& config, std::string* error) = 0;
    // Clears the whole target (bars black) and draws the scene into the viewport.
    virtual void Render(Engine& engine, const Viewport& viewport) = 0;
    // Clears only: the cost of a frame without a scene.
    virtual void RenderBare(const Viewport& viewport) = 0;
    // Writes what was drawn last (before presenting) as a PNG file.
    virtual bool SaveScreenshot(const std::filesystem::path& file, std::string* error) = 0;
    virtual const RenderStats& stats() const = 0;
    // "OpenGL ES 3.0 Mesa ..." once initialised.
    virtual std::string apiName() const = 0;
    // The average milliseconds per frame of each drawing pass as a JSON object, when the
    // config asked for pass times; empty otherwise.
    virtual std::string passTimesJson() const { return {}; }
    // How the screen UI's layer served the frames counted (shares of them), as JSON fields
    // to add to the statistics line; empty without one.
    virtual std::string uiLayerJson() const { return {}; }
    // Pass times count from here on.
    virtual void ResetPassTimes() {}

    // Asks for a width x height copy of the next frame's camera image (its viewport, scaled
    // down on the GPU, before any screen UI is drawn over it); the pixels come back on a later
    // frame through TakeCapture, so no frame waits. False when unsupported; a copy finding
    // every read-back buffer still in flight is dropped.
    virtual bool RequestCapture(int width, int height) {
        (void)width;
        (void)height;
        return false;
    }
    // The oldest finished copy: RGBA rows from the top, valid until the next call. nullptr
    // when none has arrived yet.
    virtual const uint8_t* TakeCapture(int* width, int* height) {
        (void)width;
        (void)height;
        return nullptr;
    }
    // A texture drawn wherever a picture is named `name` (an Image's texture), replaced when
    // `serial` changes; RGBA rows from the top.
    virtual void SetDynamicTexture(const std::string& name, const uint8_t* rgba, int width,
                                   int height, uint64_t serial) {
        (void)name;
        (void)rgba;
        (void)width;
        (void)height;
        (void)serial;
    }
};

}  // namespace engine

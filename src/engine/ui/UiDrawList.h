// UiDrawList: one frame of a screen-space canvas as a flat list of quads, back to front, in
// pixels of the viewport the canvas fills (origin at the bottom left, y up). It
// walks the canvas tree in order (parents before children, later siblings in front), skips
// inactive objects, disabled components and subtrees whose alpha has reached zero, multiplies
// canvas-group alphas down the tree, and turns images (plates, fills, icons, textures, tiles)
// and text labels (wrapped to their rectangle, shrunk when still too large, or ended with "..."
// when they may) into quads; a negative scale mirrors the pictures under it. It knows nothing
// of a GPU: the renderer uploads the quads as they are. The list and its scratch space are
// reserved once and reused, so building a frame allocates nothing.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <glm/vector_relational.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DeviceInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiIconAtlas.h"

namespace engine {

class GameObject;
class Image;
class TextLabel;
class UiFontMetrics;

enum class UiQuadKind : uint8_t {
    Solid,         // the colour, with rounded corners when radius > 0
    Texture,       // an image's texture × colour, uv 0..1 over the picture
    TiledTexture,  // as Texture, uv in texels: the picture repeats at its own size
    Glyph,         // font atlas coverage × colour
    Icon,          // icon atlas distance field × colour
    SoftIcon,      // icon atlas coverage × colour
};

struct UiQuad {
    UiQuadKind kind = UiQuadKind::Solid;
    // The object whose image or label this piece belongs to (for picking and checks).
    const GameObject* source = nullptr;
    UiIcon icon = UiIcon::None;
    // The image's texture resource path, for the texture kinds.
    const std::string* texture = nullptr;
    // Pixels, before rotation; already cut by the clip rectangle and the fill.
    glm::vec2 min{0.0f}, max{0.0f};
    // Atlas or texture coordinates at min and at max.
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    // Position relative to the shape's centre, in pixels, at min and at max: what rounded
    // corners and radial fills are measured in.
    glm::vec2 localMin{0.0f}, localMax{0.0f};
    // Half the shape's size in pixels, before any cut.
    glm::vec2 halfSize{0.0f};
    glm::vec4 color{1.0f};
    float radius = 0.0f;      // corner radius, pixels
    float radialFill = 1.0f;  // below 1: only a clockwise sweep from the top is drawn
    float rotation = 0.0f;    // radians, counter-clockwise about `pivot`
    glm::vec2 pivot{0.0f};
};

class UiDrawList {
  public:
    // Room reserved up front: the game's screens stay well inside it.
    static constexpr size_t kReservedQuads = 4096;
    static constexpr int kMaxTiles = 256;
    static constexpr int kMaxLines = 16;
    // A label too large for its rectangle shrinks down to this fraction of its size at most.
    static constexpr float kMinTextShrink = 0.5f;

    struct Stats {
        int images = 0;
        int labels = 0;
        int unknownIcons = 0;  // images naming an icon that does not exist: drawn without it
    };

    UiDrawList();

    // Text needs the font's metrics; without them (nullptr, or unusable) labels are skipped.
    void SetFont(const UiFontMetrics* font) { font_ = font; }
    // A soft drop shadow under text, for legibility over the bright sky.
    bool textShadow = true;

    // Clears the list.
    void Clear();
    // Appends the canvas rooted at `canvas`, fitted to a viewport of w x h pixels whose safe
    // area leaves `safe` at the edges (Canvas::Fit); nothing falls outside the viewport.
    void AddCanvas(const GameObject& canvas, int viewportWidth, int viewportHeight,
                   const ScreenInsets& safe = {});

    const std::vector<UiQuad>& quads() const { return quads_; }
    // The list's first quad when it is a flat, unturned fill with square corners over the
    // whole of the last canvas's viewport (a panel's background); nullptr otherwise. Drawn
    // first, it can be blended by whatever draws just before the list.
    const UiQuad* ScreenFill() const;
    const Stats& stats() const { return stats_; }
    // Pixels per canvas unit and where the canvas's bottom left lies, for the last canvas.
    float scale() const { return scale_; }
    glm::vec2 offset() const { return offset_; }

  private:
    struct Line {
        uint32_t begin, end;  // byte range of the text
        float width;          // baked pixels, with the dots
        bool ellipsis;        // "..." follows the range
    };

    void Walk(const GameObject& object, const UIRect& parentRect, float parentAlpha,
              float parentRotation, glm::vec2 parentPivot);
    void AddImage(const Image& image, const UIRect& rect, float alpha, float rotation,
                  glm::vec2 pivot);
    void AddIcon(const Image& image, UiIcon icon, glm::vec2 min, glm::vec2 max,
                 const glm::vec4& color, bool onPlate, float radial, float rotation,
                 glm::vec2 pivot, glm::bvec2 mirror);
    void AddText(const TextLabel& label, const UIRect& rect, float alpha, float rotation,
                 glm::vec2 pivot);
    int WrapLines(const std::string& text, float maxWidth);
    // Appends one quad after cutting it to the clip rectangle and the current fill; a quad
    // cut away entirely is dropped.
    void Push(UiQuad q);

    const GameObject* source_ = nullptr;  // of the component being added
    const GameObject* root_ = nullptr;    // the canvas being added

    glm::vec2 ToPixels(glm::vec2 canvas) const { return offset_ + canvas * scale_; }

    const UiFontMetrics* font_ = nullptr;
    std::vector<UiQuad> quads_;
    Line lines_[kMaxLines];
    Stats stats_;
    float scale_ = 1.0f;
    glm::vec2 offset_{0.0f};
    CanvasFit fit_;                            // the fit of the canvas being walked
    glm::vec2 clipMin_{0.0f}, clipMax_{0.0f};  // the viewport, in pixels
    // The fill cut of the image being added, in pixels.
    glm::vec2 fillMin_{0.0f}, fillMax_{0.0f};
};

}  // namespace engine

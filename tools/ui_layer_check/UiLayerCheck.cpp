// UiLayerCheck: draws the same changing screen UI over a still sky, frame by frame, through the
// renderer's UI layer or directly, and saves the last frame; the two pictures must agree. The
// frames change one thing each that the layer must notice: a label's text, a turning icon, a
// moving picture, a fading group, a radial fill, a dynamic texture's pixels alone, two changes
// far apart, and for two frames a veil over most of the screen (drawn directly, then the layer
// drawn whole again).
//   qb_ui_layer_check OUT.png [--direct]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/DesktopBackend.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SkyRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace {

// The last change comes in frame 12, so frame 13, the one saved, is drawn with nothing new in it.
constexpr int kFrames = 14;
// The image component and SetDynamicTexture both use this name; it is what ties the uploaded
// pixels to the picture.
constexpr const char* kPicture = "dynamic:LayerCheck";

// Adds a sized child at a position local to its parent and returns it, so the caller can put the
// visible component on it.
engine::GameObject& Rect(engine::GameObject& parent, const char* name, glm::vec2 size,
                         glm::vec2 pos) {
    engine::GameObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.sizeDelta = size;
    o.transform().SetLocalPosition({pos.x, pos.y, 0.0f});
    return o;
}

// Makes a 64 x 64 RGBA test image. Only green depends on shade, so two calls with different shades
// differ in that channel alone.
std::vector<unsigned char> Picture(int shade) {
    std::vector<unsigned char> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &rgba[static_cast<size_t>((y * 64 + x) * 4)];
            p[0] = static_cast<unsigned char>(x * 4);
            // The mask wraps green round at 256: with shade 120, row 33 gives 252 and row 34
            // starts again at 0.
            p[1] = static_cast<unsigned char>((y * 4 + shade) & 255);
            // Blue falls from 255 to 129 while red rises from 0 to 252, so a sideways shift of the
            // picture shows in the colours.
            p[2] = static_cast<unsigned char>(255 - x * 2);
            // Squares of 8 pixels alternate between opaque and partly clear, so blending with what
            // lies behind is tested too.
            p[3] = static_cast<unsigned char>(((x / 8 + y / 8) % 2) ? 255 : 120);
        }
    }
    return rgba;
}

}  // namespace

// One run saves one picture and compares nothing; the check needs a run with --direct and one
// without. Returns 2 for a missing argument, 1 when opening, renderer setup or saving fails, and 0
// once the picture is saved.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qb_ui_layer_check OUT.png [--direct]\n");
        return 2;
    }
    const std::string shot = argv[1];
    // Counts only as the second argument; any other text there is ignored and the layer stays on.
    const bool direct = argc > 2 && !std::strcmp(argv[2], "--direct");
    auto backend = engine::CreateDesktopBackend();
    std::string error;
    if (!backend->Open({}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::RendererConfig rc;
    rc.assetsRoot = QB_ASSETS_DIR;
    rc.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The one setting that differs between the two kinds of run; the scene and its changes are the
    // same for both.
    rc.uiLayer = !direct;
    engine::Renderer& renderer = *backend->renderer();
    if (!renderer.Init(rc, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::EngineConfig ec;
    ec.assetsRoot = QB_ASSETS_DIR;
    engine::Engine e(ec);

    // Camera and sky are set once and not touched by the frame loop, which changes only things
    // under the canvas.
    engine::GameObject& cam = e.CreateObject("Camera");
    cam.transform().SetLocalEulerAngles({-10.0f, 0.0f, 0.0f});
    cam.AddComponent<engine::Camera>();
    auto& sky = e.CreateObject("Sky").AddComponent<engine::SkyRenderer>();
    sky.material.SetColor("_Color1", {0.95f, 0.8f, 0.5f, 1.0f});
    sky.material.SetColor("_Color2", {0.1f, 0.3f, 0.6f, 1.0f});

    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>().sizeDelta = {1080.0f, 1920.0f};
    // First in the list: when it stands still, nothing before it changes.
    engine::GameObject& picture = Rect(canvas, "Picture", {260.0f, 260.0f}, {0.0f, -300.0f});
    picture.AddComponent<engine::Image>().texture = kPicture;
    engine::GameObject& panel = Rect(canvas, "Panel", {800.0f, 500.0f}, {0.0f, 300.0f});
    auto& plate = panel.AddComponent<engine::Image>();
    plate.color = {0.1f, 0.1f, 0.2f, 0.6f};
    plate.cornerRadius = 40.0f;
    // The position is in the panel's space, 80 above its centre. The reference is kept, as with
    // the other parts the loop changes later.
    auto& label =
        Rect(panel, "Score", {700.0f, 150.0f}, {0.0f, 80.0f}).AddComponent<engine::TextLabel>();
    label.fontSize = 110.0f;
    label.SetText("Score 0");
    engine::GameObject& coin = Rect(canvas, "Coin", {200.0f, 200.0f}, {-300.0f, -200.0f});
    auto& coinImage = coin.AddComponent<engine::Image>();
    coinImage.icon = "coin";
    coinImage.color = {1.0f, 0.85f, 0.2f, 1.0f};
    // The plate and its caption sit under one CanvasGroup, so frame 5 changes a single alpha and
    // leaves both colours alone.
    engine::GameObject& group = Rect(canvas, "Group", {400.0f, 200.0f}, {200.0f, -650.0f});
    auto& fade = group.AddComponent<engine::CanvasGroup>();
    auto& groupPlate = group.AddComponent<engine::Image>();
    groupPlate.color = {0.9f, 0.2f, 0.3f, 1.0f};
    groupPlate.cornerRadius = 30.0f;
    Rect(group, "Caption", {380.0f, 120.0f}, {0.0f, 0.0f})
        .AddComponent<engine::TextLabel>()
        .SetText("Fading");
    engine::GameObject& timer = Rect(canvas, "Timer", {180.0f, 180.0f}, {330.0f, -200.0f});
    auto& sweep = timer.AddComponent<engine::Image>();
    sweep.color = {0.3f, 1.0f, 0.5f, 0.8f};
    sweep.fillMethod = engine::ImageFillMethod::Radial;
    sweep.fillAmount = 0.3f;
    // Covers 1700 of the canvas's 1920 units in height at full width, about 89 percent. It starts
    // inactive and is shown only in frames 7 and 8.
    engine::GameObject& veil = Rect(canvas, "Veil", {1080.0f, 1700.0f}, {0.0f, 0.0f});
    veil.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.45f};
    veil.SetActive(false);

    const engine::WindowMetrics m = backend->metrics();
    const engine::Viewport vp = engine::Viewport::Whole(m.drawableWidth, m.drawableHeight);
    std::vector<unsigned char> pixels = Picture(0);
    // Uploaded before the first frame, since the picture already names this texture. The last
    // argument is 1 here and 2 when the pixels change in frame 11.
    renderer.SetDynamicTexture(kPicture, pixels.data(), 64, 64, 1);
    for (int frame = 0; frame < kFrames; ++frame) {
        backend->PollEvents(e);
        // One kind of change a frame, so each is the only thing the layer has to find.
        switch (frame) {
            case 2:
                label.SetText("Score 37");
                break;
            case 3:
                coin.transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
                break;
            case 4:
                picture.transform().SetLocalPosition({40.0f, -300.0f, 0.0f});
                break;
            case 5:
                fade.alpha = 0.4f;
                break;
            case 6:
                sweep.fillAmount = 0.6f;
                break;
            // Frame 8 has no case, so the veil is also drawn once standing still before frame 9
            // takes it away.
            case 7:
                veil.SetActive(true);
                break;
            case 9:
                veil.SetActive(false);
                break;
            // The image keeps its name, place and size; only the pixels behind the name differ,
            // with green in row 0 going from 0 to 120.
            case 11:
                pixels = Picture(120);
                renderer.SetDynamicTexture(kPicture, pixels.data(), 64, 64, 2);
                break;
            // The label in the upper panel and the coin at the lower left change in the same
            // frame. The angle is absolute: the coin goes from 30 to 75 degrees.
            case 12:
                label.SetText("Score 1,480");
                coin.transform().SetLocalEulerAngles({0.0f, 0.0f, 75.0f});
                break;
            default:
                break;
        }
        // A fixed step instead of measured time, so both runs reach the last frame at the same
        // engine time, 14 * 0.05 = 0.7, however fast they draw.
        e.Tick(0.05);
        renderer.Render(e, vp);
        // The frame test comes first, so SaveScreenshot runs once, for frame 13, after its Render
        // and before its Present.
        if (frame + 1 == kFrames && !renderer.SaveScreenshot(shot, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        backend->Present();
    }
    return 0;
}

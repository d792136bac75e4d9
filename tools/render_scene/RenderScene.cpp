// RenderScene: a stand-alone look at the renderer. It builds a small scene shaped like the
// game's (a row of pillars, a cube, a wall, an arc, particles, a label, sky and water) from
// engine components only, shows it in a window and can save a screenshot or time frames.
//   qb_render_scene [--seconds S] [--screenshot FILE] [--uncapped] [--no-post] [--bare]
//                   [--no-water] [--no-sky]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/DesktopBackend.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyRenderer.h"
#include "engine/render/WaterSurface.h"
#include "engine/ui/TextLabel.h"

namespace {

// Holds the meshes and the arc's material that Build hands to components by address. It must stay
// in place, and keep its contents, for as long as the engine draws them.
struct Scene {
    engine::Mesh bricks[16];
    engine::Mesh cube = engine::Mesh::Cube(true);
    engine::Mesh block = engine::Mesh::Box({1.0f, 1.0f, 2.0f}, {0.16f, 0.16f, 0.18f, 1.0f});
    engine::Material arcMaterial;
};

// The sine is scaled to stay between 0.1 and 1, and the offsets put the channels about a third of
// a turn apart. Hue(0) is roughly (0.55, 0.94, 0.16).
glm::vec4 Hue(int i) {
    const float h = static_cast<float>(i) * 0.6f;
    return {0.55f + 0.45f * std::sin(h), 0.55f + 0.45f * std::sin(h + 2.1f),
            0.55f + 0.45f * std::sin(h + 4.2f), 1.0f};
}

// Fills the engine with named objects. The names "Camera", "Water" and "Sky" are looked up again
// in main for the command line switches, so they have to be changed in both places.
void Build(engine::Engine& e, Scene& s) {
    engine::GameObject& cam = e.CreateObject("Camera");
    cam.transform().SetLocalPosition({3.5f, 9.0f, -15.0f});
    cam.transform().SetLocalEulerAngles({24.0f, -12.0f, 0.0f});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 40.0f;
    camera.farClip = 200.0f;
    cam.AddComponent<engine::PostEffect>();

    auto& sky = e.CreateObject("Sky").AddComponent<engine::SkyRenderer>();
    sky.material.SetColor("_Color1", {1.05f, 0.9f, 0.805f, 1.0f});
    sky.material.SetColor("_Color2", {0.0f, 0.5f, 0.46f, 1.0f});

    engine::GameObject& water = e.CreateObject("Water");
    water.transform().SetLocalPosition({0.0f, -7.0f, 20.0f});
    water.AddComponent<engine::WaterSurface>().material.SetColor("_FresColor",
                                                                 {0.0f, 0.25f, 0.23f, 1.0f});

    for (int i = 0; i < 16; ++i) {
        // Each column needs its own mesh because the colour is stored in the vertices; the wall's
        // blocks look alike and share one.
        s.bricks[i] = engine::Mesh::Box({2.0f, 12.0f, 2.0f}, Hue(i));
        for (size_t v = 0; v < s.bricks[i].positions.size(); ++v) {
            // Vertices below the box's origin get 35 % of the colour, so the column darkens
            // towards its foot. The last factor is 1 to leave alpha alone.
            if (s.bricks[i].positions[v].y < 0.0f)
                s.bricks[i].colors[v] = Hue(i) * glm::vec4(0.35f, 0.35f, 0.35f, 1.0f);
        }
        engine::GameObject& col = e.CreateObject("Column " + std::to_string(i));
        // The columns run from x = -8 to x = 22 in steps of 2, the width given to the box, so they
        // stand side by side.
        col.transform().SetLocalPosition({-8.0f + 2.0f * static_cast<float>(i), -6.0f, 0.0f});
        col.AddComponent<engine::MeshFilter>().mesh = &s.bricks[i];
        col.AddComponent<engine::MeshRenderer>();
    }
    for (int k = 0; k < 13; ++k) {
        // Leaves out the blocks at heights 3.5, 4.5 and 5.5, so ten of the thirteen are built.
        if (k >= 3 && k <= 5)
            continue;  // the hole
        engine::GameObject& b = e.CreateObject("Block " + std::to_string(k));
        b.transform().SetLocalPosition({14.0f, 0.5f + static_cast<float>(k), 0.0f});
        b.AddComponent<engine::MeshFilter>().mesh = &s.block;
        b.AddComponent<engine::MeshRenderer>();
    }
    engine::GameObject& cube = e.CreateObject("Cube");
    cube.transform().SetLocalPosition({0.0f, 1.3f, 0.0f});
    cube.transform().SetLocalEulerAngles({0.0f, 0.0f, -20.0f});
    cube.AddComponent<engine::MeshFilter>().mesh = &s.cube;
    cube.AddComponent<engine::MeshRenderer>();
    cube.AddComponent<engine::BlobShadow>().opacity = 0.8f;

    engine::GameObject& arc = e.CreateObject("Arc");
    auto& line = arc.AddComponent<engine::LineRenderer>();
    s.arcMaterial.color = {1.0f, 1.0f, 1.0f, 0.9f};
    line.sharedMaterial = &s.arcMaterial;
    line.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    line.endColor = {1.0f, 1.0f, 1.0f, 0.2f};
    line.width = 0.25f;
    // The count comes first, so that the indices 0 to 23 set below exist.
    line.SetPositionCount(24);
    for (int i = 0; i < 24; ++i) {
        // Dividing by 23 and not 24 makes the last point land on t = 1. The arc then runs from x =
        // 0 to x = 8, starts and ends at about y = 1 and rises to nearly 6 in the middle.
        const float t = static_cast<float>(i) / 23.0f;
        line.SetPosition(i, {t * 8.0f, 1.0f + 5.0f * std::sin(t * 3.14159f), -0.6f});
    }

    engine::GameObject& fx = e.CreateObject("Particles");
    fx.transform().SetLocalPosition({6.0f, 3.0f, 2.0f});
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    ps.main.looping = true;
    ps.main.maxParticles = 60;
    ps.main.startSize = {0.2f, 0.45f};
    ps.main.startSpeed = {1.0f, 3.0f};
    ps.main.startColorMin = {1.0f, 1.0f, 1.0f, 0.9f};
    ps.main.startColorMax = {1.0f, 0.9f, 0.3f, 0.9f};
    ps.main.playOnAwake = true;
    ps.emission.rateOverTime = 30.0f;
    ps.shape.spreadDegrees = 60.0f;

    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.transform().SetLocalPosition({8.0f, 5.0f, 6.0f});
    // The label is a child of this object and takes on its scale, which brings the font size of
    // 160 down to 3.2 units.
    canvas.transform().SetLocalScale(glm::vec3(0.02f));
    engine::GameObject& label = canvas.CreateChild("Curr Score");
    auto& text = label.AddComponent<engine::TextLabel>();
    text.fontSize = 160.0f;
    text.SetText("128");
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3.0;
    std::string shot;
    bool uncapped = false, post = true, bare = false, water = true, sky = true;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value matches only if another argument follows. Otherwise it
        // falls through the chain and is ignored, as an unknown option is.
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            shot = argv[++i];
        else if (!std::strcmp(argv[i], "--uncapped"))
            uncapped = true;
        else if (!std::strcmp(argv[i], "--no-post"))
            post = false;
        else if (!std::strcmp(argv[i], "--bare"))
            bare = true;
        else if (!std::strcmp(argv[i], "--no-water"))
            water = false;
        else if (!std::strcmp(argv[i], "--no-sky"))
            sky = false;
    }
    // The window is opened before the renderer is initialised, and the engine is made after both.
    // Either of the first two steps can fail, which prints its message and ends with code 1.
    auto backend = engine::CreateDesktopBackend();
    std::string error;
    if (!backend->Open({}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::RendererConfig rc;
    rc.assetsRoot = QB_ASSETS_DIR;
    rc.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!backend->renderer()->Init(rc, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::EngineConfig ec;
    ec.assetsRoot = QB_ASSETS_DIR;
    engine::Engine e(ec);
    Scene scene;
    Build(e, scene);
    // The switches act on objects that Build has already made, so they must come after it.
    if (!post)
        e.Find("Camera")->GetComponent<engine::PostEffect>()->SetEnabled(false);
    if (!water)
        e.Find("Water")->SetActive(false);
    if (!sky)
        e.Find("Sky")->SetActive(false);
    // start limits the run, last measures the step for Tick, and next is the deadline for the
    // paced mode.
    const double start = backend->Now();
    double last = start, next = start;
    long frames = 0;
    while (!backend->closeRequested() && backend->Now() - start < seconds) {
        backend->PollEvents(e);
        const double now = backend->Now();
        // The engine advances by the real time since the previous frame, so motion keeps its speed
        // when frames are uncapped.
        e.Tick(now - last);
        last = now;
        // The size is read again for each frame, so the viewport follows a resized window.
        const engine::WindowMetrics m = backend->metrics();
        const engine::Viewport vp = engine::Viewport::Whole(m.drawableWidth, m.drawableHeight);
        // Bare mode changes only what is drawn; the scene was still built and is still ticked.
        if (bare)
            backend->renderer()->RenderBare(vp);
        else
            backend->renderer()->Render(e, vp);
        backend->Present();
        ++frames;
        if (!uncapped) {
            // The deadline moves on from the previous deadline and not from the current time, so
            // small delays do not pile up. Steps of 0.02 s aim at 50 frames a second.
            next += 0.02;
            backend->SleepUntil(next);
        }
    }
    if (!shot.empty()) {
        const engine::WindowMetrics m = backend->metrics();
        // Draws one more frame of the full scene, also after a bare run, and saves that one. There
        // is no Tick before it, so it shows the last simulated state.
        backend->renderer()->Render(e, engine::Viewport::Whole(m.drawableWidth, m.drawableHeight));
        if (!backend->renderer()->SaveScreenshot(shot, &error))
            std::fprintf(stderr, "%s\n", error.c_str());
    }
    // This span includes the screenshot above, so frame timings are best taken without one.
    const double took = backend->Now() - start;
    const auto& st = backend->renderer()->stats();
    std::printf("frames %ld in %.2f s: %.1f fps; draw calls %d, triangles %d, batched %d\n", frames,
                took, static_cast<double>(frames) / took, st.drawCalls, st.triangles,
                st.batchedObjects);
    return 0;
}

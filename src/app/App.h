// App: one run of the game. It resolves the directories, loads the settings, opens the stores,
// builds the engine and the game's object tree, and runs the frame loop until the game or the
// script quits. Headless: frames of exactly 1/target-frame-rate seconds driven by the script.
// Windowed: real-time frames through a window backend, paced by sleeping to the target frame
// rate, with the script's commands at their real times. Everything it builds is released when
// the App goes away.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppOptions.h"
#include "engine/headless/Script.h"
#include "engine/time/FramePacer.h"

namespace engine {
class Backend;
class Engine;
class Renderer;
struct Viewport;
}  // namespace engine
namespace platform {
class Localization;
}

class App {
  public:
    // What only a windowed run uses.
    struct WindowOptions {
        // PNG files of the window's picture, each taken after the first frame drawn at or past
        // its time (real seconds since launch, as script times).
        std::vector<std::pair<double, std::string>> screenshots;
        double quitAfter = 0.0;   // real seconds; 0 runs until the window closes or the game quits
        bool bareLoop = false;    // no game frames: clear and present only (the loop's own cost)
        bool uncapped = false;    // never sleep: as many frames as the machine makes
        double statsFrom = -1.0;  // from this real time on, count frames and CPU time; print
                                  // them at exit (below 0: no statistics)
        bool timePasses = false;  // the statistics add each drawing pass's CPU time per frame
        bool uiLayer = true;      // the screen UI is kept in a layer (off: drawn whole each frame)
    };
    using BackendFactory = std::unique_ptr<engine::Backend> (*)();

    explicit App(AppOptions options);
    ~App();

    // Sets up everything; false with `error` set when the run cannot start.
    bool Init(std::string* error);
    // Runs until quit; returns the process exit code.
    int Run();
    // One headless frame: due script commands, the frame, the splash stand-in. False once the
    // game asked to quit.
    bool Step();
    // Called with the engine after it exists and before the game's tree is built (tests put
    // stand-ins for other managers there).
    void SetBeforeBuild(std::function<void(engine::Engine&)> hook) {
        beforeBuild_ = std::move(hook);
    }

    // Where windowed runs get their window; without one, they fail to start.
    void SetBackendFactory(BackendFactory factory) { backendFactory_ = factory; }
    void SetWindowOptions(WindowOptions window) { window_ = std::move(window); }

    // The windowed run in steps, for hosts that own the frame loop (a browser calls one frame
    // at a time): OpenWindow returns 0 or an exit code; WindowedFrame is false once the run
    // should end; CloseWindow prints the statistics, finishes the run and returns its exit
    // code (1 when an output asked for could not be written).
    int OpenWindow();
    bool WindowedFrame();
    int CloseWindow();
    // Frames per second the windowed loop aims at now (the game's target; fewer when hidden).
    int windowedFrameRate() const;

    engine::Engine& engine();
    // Where the screen's touch targets can be reached now, found by probing the screen UI
    // every `step` canvas units: a JSON array of {"path", "left", "top", "right", "bottom"}
    // (screen pixels from the top left), one entry per target, the bounds of the points that
    // reach it.
    std::string DescribeTouchTargets(int step) const;
    // Writes that reached a store or the game service's files so far (a save writes a file:
    // not a steady frame's work). The browser build copies its files to lasting storage when
    // this moves.
    uint64_t storeWriteCount() const;

  private:
    struct Parts;
    // The language of the system's locale (LC_ALL, LC_MESSAGES, LANG), empty when unset.
    static std::string SystemLanguage();
    void ChooseLanguage(platform::Localization& localization);
    void WireTrace();
    void RunHeadlessSplash();
    void RunDueScript();
    int RunHeadless();
    int RunWindowed();
    // The splash stand-in of a windowed run hands over the frame rate it measured.
    void RunWindowedSplash();
    // Before each windowed frame: the device's screen becomes the window's picture.
    void FollowScreenSize();
    // Once a frame after drawing: the GIF recorder's capture, its finished saves and the
    // preview texture.
    void PumpGifCapture(engine::Renderer& renderer, const engine::Viewport& viewport, bool drawn);
    // Saves, writes the last trace line and checks every output the command line asked for;
    // false (each failure told on the standard error) when one could not be written.
    bool Finish(const std::string& reason);
    // Adds the file's scores to the local game service; the process exit code.
    int ImportScores(const std::string& path);

    AppOptions options_;
    std::unique_ptr<Parts> parts_;
    std::optional<engine::Script> script_;
    std::FILE* traceFile_ = nullptr;
    bool ownsTraceFile_ = false;
    bool splashDone_ = false;
    int importExitCode_ = -1;  // 0 and up: an import run, which ends with this code
    std::function<void(engine::Engine&)> beforeBuild_;
    BackendFactory backendFactory_ = nullptr;
    WindowOptions window_;
    // Screenshots asked for by shares, written once the frame is drawn.
    std::vector<std::pair<std::filesystem::path, std::function<void(const std::string&)>>>
        shareShots_;
    struct WindowedLoop {
        std::vector<std::pair<double, std::string>> shots;
        size_t nextShot = 0;
        double limit = 0.0;
        double start = 0.0;
        double last = 0.0;
        engine::FramePacer pacer;
        bool paced = false;  // frames held to their time (the desktop's own loop)
        double statsStart = -1.0;
        double statsCpu = 0.0;
        int64_t statsFrames = 0;
        double statsLast = 0.0;
        std::vector<float> frameSeconds;  // each counted frame's time, present to present
        std::string reason = "closed";
        bool screenshotFailed = false;
    };
    WindowedLoop loop_;
    // The window and its GPU context; the destructor releases the game's objects first.
    std::unique_ptr<engine::Backend> backend_;
};

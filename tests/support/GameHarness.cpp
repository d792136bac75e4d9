/*
 * Starts a complete game without a window for a test, steps it frame by frame and reads back what
 * it wrote to its trace. The constructor turns the options into files and AppOptions, then builds
 * and initialises the App, which the run and tap methods drive. States filters Events, which
 * filters Trace, and Trace reads the whole file anew on each call, so results cover the run from
 * its start. The run methods measure unscaled engine time, not the wall clock.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ZuGameManager.h"

GameHarness::Options GameHarness::ForScreen(int width, int height) {
    Options o;
    // Width and height are captured by value because the callback runs in the harness constructor,
    // after this function has returned.
    o.beforeBuild = [width, height](engine::Engine& e) {
        e.device().screenWidth = width;
        e.device().screenHeight = height;
    };
    return o;
}

std::filesystem::path GameHarness::FreshDir(const std::string& tag) {
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter separates
    // directories within one process, as in "qb-data-4711-0" and "qb-run-4711-1".
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        ("qb-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a directory left by an earlier run could bear the same name; its
    // files must not leak into this test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

GameHarness::GameHarness(Options options) {
    // A directory given by the test is used as it is, without clearing, so a second harness can
    // start from data the first one saved. The trace and config go to a new directory either way.
    dataDir_ = options.dataDir.empty() ? FreshDir("data") : options.dataDir;
    const std::filesystem::path work = FreshDir("run");
    tracePath_ = work / "trace.jsonl";
    AppOptions o;
    o.headless = true;
    o.seed = options.seed;
    o.now = options.now;
    o.dataDir = dataDir_.string();
    o.configDir = (work / "config").string();
    o.trace = tracePath_.string();
    o.assetsDir = QB_TEST_ASSETS_DIR;
    o.language = options.language;
    if (!options.script.empty()) {
        const auto scriptPath = work / "script.txt";
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the App gets its path.
        std::ofstream(scriptPath) << options.script;
        o.script = scriptPath.string();
    }
    app_ = std::make_unique<App>(o);
    // Has to come before Init, or the callback would be set too late to act on the build.
    if (options.beforeBuild)
        app_->SetBeforeBuild(options.beforeBuild);
    std::string error;
    if (!app_->Init(&error))
        ADD_FAILURE() << "game did not start: " << error;
}

GameHarness::~GameHarness() = default;

bool GameHarness::RunSeconds(double seconds) {
    // Frame times add up with rounding errors. The small allowance stops a sum that lands a hair
    // under the target from costing one extra frame.
    const double end = engine().time().unscaledTime + seconds - 1e-9;
    while (engine().time().unscaledTime < end) {
        if (!app_->Step())
            return false;
    }
    return true;
}

bool GameHarness::RunUntil(ZuGameState state, double limit) {
    const double end = engine().time().unscaledTime + limit;
    while (engine().time().unscaledTime < end) {
        // Checked before stepping, so a game already in `state` returns at once without running a
        // frame.
        if (ZuGameManager::Instance && ZuGameManager::Instance->currGameState == state)
            return true;
        if (!app_->Step())
            return false;
    }
    // The last step may have reached the state just as the time ran out, which the loop no longer
    // looks at.
    return ZuGameManager::Instance && ZuGameManager::Instance->currGameState == state;
}

std::vector<nlohmann::json> GameHarness::Trace() {
    // The engine still holds the trace open, so buffered lines must be written out before the file
    // is read.
    engine().trace().Flush();
    std::vector<nlohmann::json> lines;
    std::ifstream in(tracePath_);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a malformed line gives a discarded value, which is reported
        // as a test failure while the remaining lines are still read.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            ADD_FAILURE() << "trace line is not JSON: " << line;
            continue;
        }
        lines.push_back(std::move(j));
    }
    return lines;
}

std::vector<nlohmann::json> GameHarness::Events(const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (auto& j : Trace()) {
        if (j.value("ev", "") == kind)
            out.push_back(std::move(j));
    }
    return out;
}

std::vector<std::string> GameHarness::States() {
    std::vector<std::string> out;
    for (const auto& j : Events("state"))
        out.push_back(j.value("state", ""));
    return out;
}

bool GameHarness::TapCentre(const engine::GameObject& object) {
    engine::EventSystem* es = engine::EventSystem::Current(engine());
    if (!es)
        return false;
    engine::PointerEvent ev;
    // Both events carry the same id and position, so the lift belongs to the press. No frame runs
    // between them.
    ev.pointerId = 9;
    ev.position = engine::RectTransform::CanvasRect(object).center();
    ev.phase = engine::PointerPhase::Down;
    es->OnPointer(ev);
    ev.phase = engine::PointerPhase::Up;
    es->OnPointer(ev);
    return true;
}

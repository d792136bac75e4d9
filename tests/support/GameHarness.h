// GameHarness: a whole headless game in a fresh temporary data directory, driven frame by
// frame, with its trace read back as JSON. Stand-ins for managers that are not under test can
// be put in place before the game's tree is built.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/core/Engine.h"
#include "game/ZuGameState.h"

class GameHarness {
  public:
    struct Options {
        std::string script;             // script text; empty for none
        std::filesystem::path dataDir;  // empty: a fresh temporary one
        std::string now = "2026-03-01T10:00:00";
        uint64_t seed = 7;
        std::optional<std::string> language;  // --lang
        std::function<void(engine::Engine&)> beforeBuild;
    };

    static std::filesystem::path FreshDir(const std::string& tag);
    // A game built for a device screen of `width` x `height` pixels, as on that phone.
    static Options ForScreen(int width, int height);

    explicit GameHarness(Options options);
    ~GameHarness();

    App& app() { return *app_; }
    engine::Engine& engine() { return app_->engine(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Runs frames for `seconds` of real time; false if the game quit meanwhile.
    bool RunSeconds(double seconds);
    // Runs until the game is in `state` (at most `limit` seconds); false if it never got there.
    bool RunUntil(ZuGameState state, double limit = 30.0);

    // A finger pressed and lifted at the middle of a screen object's rectangle, as one tap;
    // false when the game has no event system to take it.
    bool TapCentre(const engine::GameObject& object);

    std::vector<nlohmann::json> Trace();
    std::vector<nlohmann::json> Events(const std::string& kind);
    // The "state" events' state names, in order.
    std::vector<std::string> States();

  private:
    std::filesystem::path dataDir_;
    std::filesystem::path tracePath_;
    std::unique_ptr<App> app_;
};

// ScriptCommands: what a headless script can make happen, and the checks of its arguments.
// Each command acts through the same paths a player or the platform would use (input queue,
// app lifecycle, clock) or, for `call`, through a public operation of the game's managers.
#pragma once

#include <string>

#include "engine/headless/Script.h"

namespace engine {
class Engine;
}

class ScriptCommands {
  public:
    static const engine::Script::CommandTable& Table();
    // Runs one command; problems are logged as warnings and the run goes on.
    static void Run(engine::Engine& engine, const engine::ScriptCommand& cmd);
};

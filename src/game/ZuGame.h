// ZuGame: builds one game's object tree into an engine: the game manager's object (which
// creates the other managers), the screen UI root and the play world root. Everything the
// game keeps lives in that tree, so destroying the engine ends the game without a trace.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace engine {
class Engine;
class GameObject;
class ComponentRegistry;
}  // namespace engine

class ZuGame {
  public:
    // Registers the game's component classes for object templates.
    static void RegisterComponents(engine::ComponentRegistry& registry);
    // Builds the tree; the game manager wakes (and creates its managers) before this returns.
    static engine::GameObject& Build(engine::Engine& engine, const platform::Platform& platform);
    // Build, but a template of the start-up tree that is missing or unusable fails it: nullptr
    // and `error` naming the file, so the run stops instead of playing half-built.
    static engine::GameObject* TryBuild(engine::Engine& engine, const platform::Platform& platform,
                                        std::string* error);
};

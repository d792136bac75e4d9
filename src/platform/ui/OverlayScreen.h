// OverlayScreen: a screen of the platform's own (a service's leaderboard, the rate prompt)
// built from a UI template in front of the game's screen UI, where the game's event system
// brings it the touches. Parts are found by fixed child paths; a missing part is skipped, so
// a trimmed template still opens and closes.
#pragma once

#include <functional>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace platform {

class OverlayScreen {
  public:
    // The template's objects in front of everything else; nullptr when it cannot be built.
    static engine::GameObject* Open(engine::Engine& engine, std::string_view templatePath);
    // Sets the label at `path` under `root`; false when there is none.
    static bool SetText(engine::GameObject& root, std::string_view path, std::string_view text);
    // Shows or hides the object at `path`.
    static void SetActive(engine::GameObject& root, std::string_view path, bool active);
    // Runs `fn` when the button at `path` is clicked; false when there is none.
    static bool OnClick(engine::GameObject& root, std::string_view path, std::function<void()> fn);
    // The screen leaves the tree at the end of the frame.
    static void Close(engine::GameObject& root);
};

}  // namespace platform

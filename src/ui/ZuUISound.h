// ZuUISound: the two clicks of the screen UI. Every accepted tap plays the normal click and
// every refused one the warning click, through the sound manager when there is one; both are
// traced so that a refusal can be seen headless.
#pragma once

namespace engine {
class Engine;
}

class ZuUISound {
  public:
    static void ClickNormal(engine::Engine& engine);
    static void ClickWarning(engine::Engine& engine);
};

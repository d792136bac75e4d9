// ZuUILabelText: writes a computed text into a label and traces it, only when it changes, so a
// countdown that rewrites its label five times a second traces one line per new value.
#pragma once

#include <string_view>

namespace engine {
class Engine;
class TextLabel;
}  // namespace engine

class ZuUILabelText {
  public:
    // Nothing for a null label.
    static void Set(engine::Engine& engine, engine::TextLabel* label, std::string_view text);
};

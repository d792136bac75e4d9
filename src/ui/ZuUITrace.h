// ZuUITrace: the screen UI's trace lines: panel shows and hides with the stack after them,
// computed label texts, and opened links. Nothing is built when tracing is off.
#pragma once

#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class ZuUITrace {
  public:
    static void Panel(engine::Engine& engine, const engine::GameObject& panel, bool show);
    static void Text(engine::Engine& engine, const engine::GameObject& label,
                     std::string_view value);
    static void Url(engine::Engine& engine, std::string_view url);
};

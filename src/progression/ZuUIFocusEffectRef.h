// ZuUIFocusEffectRef: a handle on one of the screen's focus effects (the glow behind a reward
// that waits to be taken), found by its object's name. It shows and hides the effect through
// the focus effect component when the object carries one, else by switching the object on and
// off, so the screens work the same whether or not the animated effect is built in.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

class ZuUIFocusEffectBg;

class ZuUIFocusEffectRef {
  public:
    // Finds `path` under `parent`; an empty handle when there is none.
    void Find(engine::GameObject& parent, std::string_view path);
    void Show();
    void Hide();
    bool isShown() const;
    engine::GameObject* object() const { return object_; }

  private:
    engine::GameObject* object_ = nullptr;
    ZuUIFocusEffectBg* effect_ = nullptr;
};

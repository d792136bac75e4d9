// ZuUICharacterUnlockShareContentContainer: the unlock screen's content: the new skin large
// with a glow behind it, drawn as the confirmation draws it.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
struct Texture;
}  // namespace engine

class ZuUICharacterUnlockShareContentContainer : public engine::Component {
  public:
    engine::RectTransform* characterIconImgRectTrans = nullptr;
    engine::Image* characterIconImg = nullptr;
    float characterIconDefaultHeight = 0.0f;
    engine::GameObject* characterFocusEffectBg = nullptr;

    void Create();
    void Show(const engine::Texture* sprite);
    void Hide();
};

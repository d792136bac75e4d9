// ZuUICharacterBuyConfirmContentContainer: the confirmation's content: the skin large (a pole
// as a tiled strip at its own height), a glow behind it and the yes button with the price.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
struct Texture;
}  // namespace engine
class ZuUICharacterBuyConfirmYesBtn;

class ZuUICharacterBuyConfirmContentContainer : public engine::Component {
  public:
    engine::RectTransform* characterIconImgRectTrans = nullptr;
    engine::Image* characterIconImg = nullptr;
    float characterIconDefaultHeight = 0.0f;
    engine::GameObject* characterFocusEffectBg = nullptr;
    ZuUICharacterBuyConfirmYesBtn* buyConfirmYesBtn = nullptr;

    void Create();
    void Show(const engine::Texture* sprite, int characterPrice);
    void Hide();
};

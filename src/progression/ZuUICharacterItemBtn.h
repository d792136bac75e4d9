// ZuUICharacterItemBtn: one cell of the catalogue grid, pooled and reused for every kind. It
// shows a skin's image (poles as a tiled strip), a lock with the price while the skin is not
// owned, and a mark while it is worn. Being chosen puts the skin on and saves the choice.
#pragma once

#include <string>

#include "engine/ui/Image.h"
#include "ui/ZuUIButton.h"

namespace engine {
class GameObject;
class RectTransform;
class TextLabel;
struct Texture;
}  // namespace engine

class ZuUICharacterItemBtn : public ZuUIButton {
  public:
    // The image's inset from the cell on each axis.
    static constexpr float ImageInset = 20.0f;

    engine::RectTransform* imgRectTrans = nullptr;
    engine::Image* img = nullptr;
    engine::GameObject* lockObj = nullptr;
    engine::TextLabel* priceText = nullptr;
    engine::GameObject* selectIcon = nullptr;
    std::string characterTextureName;

    void Create();
    void Show(const engine::Texture* sprite, const std::string& name, int characterPrice,
              bool isPurchased, engine::ImageDrawMode drawMode);
    void Hide();
    const engine::Texture* GetSprite() const { return sprite_; }
    const std::string& GetCharacterName() const { return characterTextureName; }
    void Selected();
    void Unselected();
    void OnClick() override;

  private:
    const engine::Texture* sprite_ = nullptr;
};

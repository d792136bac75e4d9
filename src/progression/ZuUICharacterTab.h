// ZuUICharacterTab: one of the character panel's four tabs. It shows how many skins of its
// kind are owned, rises when selected and sinks when not; its positions are taken once, at
// creation, when the tab stands lowered. The chosen tab is drawn in full white on its light
// plate, the others dimmer on a dark one.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/ZuCharacterTextureType.h"
#include "ui/ZuUIButton.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

class ZuUICharacterTab : public ZuUIButton {
  public:
    static constexpr float SelectedRise = 57.6f;

    ZuCharacterTextureType characterTextureType = ZuCharacterTextureType::None;
    glm::vec4 selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Faint enough to tell apart from the chosen tab, bright enough to read on the darker
    // plate an unchosen tab sits on.
    glm::vec4 unselectedColor{1.0f, 1.0f, 1.0f, 0.7f};
    // The chosen tab keeps the plate its layout gives it; the others sit on a dark veil.
    glm::vec4 selectedPlateColor{1.0f, 1.0f, 1.0f, 0.12f};
    glm::vec4 unselectedPlateColor{0.0f, 0.0f, 0.0f, 0.25f};
    engine::Image* plateImg = nullptr;
    engine::Image* iconImg = nullptr;
    engine::TextLabel* itemCountText = nullptr;
    int purchasedItemCount = 0;
    int totalItemCount = 0;
    glm::vec3 vec3UnselectedPos{0.0f};
    glm::vec3 vec3SelectedPos{0.0f};

    void Create(ZuCharacterTextureType type);
    void SetItemCountText(int purchased, int total);
    void AddPurchasedItemCountText(int addValue);
    void Selected(bool withAni, float delay);
    void Unselected(bool withAni);
    void OnClick() override;

  private:
    void WriteItemCountText();
    void SetColor(const glm::vec4& color, const glm::vec4& plateColor);
    void MoveTo(const glm::vec3& target, bool withAni, float duration, float delay);
};
